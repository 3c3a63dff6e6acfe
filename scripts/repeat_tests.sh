#!/usr/bin/env bash
# Runs tests again and again, to find one that fails now and then.
#
#   bash scripts/repeat_tests.sh [-n RUNS] [-j JOBS] [--beside-suite] REGEX
#
# Runs each CTest test whose name matches REGEX (an anchored CTest regular
# expression) RUNS times (100 by default) in the test command's build folder,
# stopping at its first failure and printing that run's output; JOBS of the
# matching tests (1 by default) run side by side, each its runs in turn. With
# --beside-suite, whole runs of every other test (`ctest -j8`) go on over and
# over meanwhile, as on a machine that CI shares. Build first with the test
# command (bash scripts/test.sh), or with cmake --build build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=100
jobs=1
beside=0
while (($#)); do
  case $1 in
    -n) runs=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    --beside-suite) beside=1; shift ;;
    *) break ;;
  esac
done
(($# == 1)) || { echo "usage: $0 [-n RUNS] [-j JOBS] [--beside-suite] REGEX" >&2; exit 2; }
regex=$1
cd "$root/build"
# A pattern that matches nothing (a name mistyped) is no pass.
matched=$(ctest -N -R "$regex" | sed -n 's/^Total Tests: //p')
if [[ -z $matched || $matched -eq 0 ]]; then
  echo "No test matches '$regex' in $root/build: nothing was run (ctest -N lists the tests)." >&2
  exit 1
fi

suite_pid=
stop_suite() {
  [[ -n $suite_pid ]] || return 0
  kill -- -"$suite_pid" 2>/dev/null || true
  wait "$suite_pid" 2>/dev/null || true
}
trap stop_suite EXIT
if ((beside)); then
  # Its own process group, so that it ends whole with this script.
  set -m
  ( while true; do ctest --parallel 8 -E "$regex" > /dev/null 2>&1 || true; done ) &
  suite_pid=$!
  set +m
fi

started=$(date +%s)
ctest --output-on-failure -R "$regex" --repeat until-fail:"$runs" --parallel "$jobs"
echo "$runs runs of each test matching '$regex' passed in $(( $(date +%s) - started )) s$( ((beside)) && echo ', beside the whole suite')"
