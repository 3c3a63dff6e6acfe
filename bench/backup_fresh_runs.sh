#!/usr/bin/env bash
# Back Up, Recover and the two reference copies of bench_backup, each run in
# a fresh process (as a collector's first Back Up after starting the
# program is), with and without a sync before it, the cases alternated
# ROUNDS times; prints the medians of wall and CPU time and each side's
# ratio to the reference: the faster of the two batched safe copies (the
# system's copy_file_range, or reading and writing) in wall time.
#
#   bash bench/backup_fresh_runs.sh [-r ROUNDS] [-k PICTURE_KB] FOLDER BENCH_BACKUP
#
# FOLDER keeps the tree from one process to the next (about 4 times its
# size: the live folders, the backup and the reference copies).
set -euo pipefail
rounds=5
kb=50
while (($#)); do
  case $1 in
    -r) rounds=$2; shift 2 ;;
    -k) kb=$2; shift 2 ;;
    *) break ;;
  esac
done
(($# == 2)) || { echo "usage: $0 [-r ROUNDS] [-k PICTURE_KB] FOLDER BENCH_BACKUP" >&2; exit 2; }
folder=$1
bench=$2
cases=(Back_Up Recover Batched_Safe_Copy Batched_Safe_Copy_Read_Write Two_Syncfs_Copy)
run() { # case sync_before: "wall_ms cpu_ms"
  "$bench" --tree "$folder" --picture-kb "$kb" --benchmark_format=csv \
    --benchmark_filter="^BM_$1/sync_before:$2/" 2>/dev/null |
    awk -F, -v name="\"BM_$1/sync_before:$2/iterations:1/real_time\"" '
      $1 == name { if ($0 ~ /error/ && $9 != "") exit 1; print $3, $4; found = 1 }
      END { exit !found }'
}
# The tree, the backup and the reference folder are made before any run
# is timed.
run Back_Up 1 > /dev/null
run Batched_Safe_Copy 1 > /dev/null
declare -A wall cpu
loads=()
for ((r = 0; r < rounds; ++r)); do
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  for s in 1 0; do
    for c in "${cases[@]}"; do
      read -r w p < <(run "$c" "$s") || { echo "BM_$c/sync_before:$s failed" >&2; exit 1; }
      wall[$c,$s]+="$w"$'\n'
      cpu[$c,$s]+="$p"$'\n'
    done
  done
done
median() { grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "pictures of $kb KB, medians of $rounds fresh processes, load average at each round: ${loads[*]}"
printf '%-30s %-12s %10s %10s %8s\n' case sync_before "wall ms" "cpu ms" ratio
for s in 1 0; do
  a=$(median <<< "${wall[Batched_Safe_Copy,$s]}")
  b=$(median <<< "${wall[Batched_Safe_Copy_Read_Write,$s]}")
  ref=$(awk -v a="$a" -v b="$b" 'BEGIN { print a < b ? a : b }')
  for c in "${cases[@]}"; do
    w=$(median <<< "${wall[$c,$s]}")
    p=$(median <<< "${cpu[$c,$s]}")
    printf '%-30s %-12s %10.0f %10.0f %8.2f\n' "$c" "$s" "$w" "$p" "$(awk -v a="$w" -v b="$ref" 'BEGIN { print a / b }')"
  done
done
