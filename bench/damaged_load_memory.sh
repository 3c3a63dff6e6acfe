#!/usr/bin/env bash
# Peak memory and time of damaged loads of a large collection, each in a
# fresh process (bench_store --load-once), beside the same file undamaged:
# 4 KB of zeros 1 MB from the start and 1 MB from the end, and 64 bytes of
# 0xFF at 100 and at 1,000 places. Each file is loaded ROUNDS times by each
# bench_store given (another build, to compare with), in turn; the medians
# are printed.
#
#   bash bench/damaged_load_memory.sh [-n RECORDS] [-r ROUNDS] FOLDER BENCH_STORE [OTHER ...]
#
# FOLDER gets the files (five of about 1.6 KB a record).
set -euo pipefail
records=300000
rounds=5
while (($#)); do
  case $1 in
    -n) records=$2; shift 2 ;;
    -r) rounds=$2; shift 2 ;;
    *) break ;;
  esac
done
(($# >= 2)) || { echo "usage: $0 [-n RECORDS] [-r ROUNDS] FOLDER BENCH_STORE [OTHER ...]" >&2; exit 2; }
folder=$1; shift
benches=("$@")
mkdir -p "$folder"
shapes=(whole start end 100 1000)
"${benches[0]}" --write-sample "$folder/whole.zel" "$records"
for s in "${shapes[@]:1}"; do
  cp "$folder/whole.zel" "$folder/$s.zel"
  "${benches[0]}" --damage "$folder/$s.zel" "$s"
done
declare -A said
for ((r = 0; r < rounds; ++r)); do
  for s in "${shapes[@]}"; do
    for b in "${!benches[@]}"; do
      said[$b,$s]+="$("${benches[$b]}" --load-once "$folder/$s.zel")"$'\n'
    done
  done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
for b in "${!benches[@]}"; do
  echo "${benches[$b]}:"
  for s in "${shapes[@]}"; do
    lines=${said[$b,$s]}
    memory=$(grep -o 'peak memory [0-9]*' <<< "$lines" | awk '{ print $3 }' | median)
    wall=$(grep -o 'load [0-9.]* ms' <<< "$lines" | awk '{ print $2 }' | median)
    cpu=$(grep -o 'CPU [0-9.]* ms' <<< "$lines" | awk '{ print $2 }' | median)
    printf '  %-6s peak memory %5s MB  load %8s ms  process CPU %8s ms\n' "$s" "$memory" "$wall" "$cpu"
  done
done
