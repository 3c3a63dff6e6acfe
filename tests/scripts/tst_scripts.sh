#!/usr/bin/env bash
# The project's own scripts, run on stand-ins of what they drive:
#
#   tst_scripts.sh deps     scripts/deps.sh with a package query that finds
#                           nothing and an installer that only writes down
#                           what it was asked for: without --tests it asks
#                           for the program's packages and none that only
#                           the tests need; with --tests for those too.
#   tst_scripts.sh repeat   scripts/repeat_tests.sh in a build of one test:
#                           a pattern that matches no test fails, saying
#                           so; one that matches runs it.
#   tst_scripts.sh slow     scripts/slow_tests.cmake on a build of tests of
#                           several limits and the times of a run: it names
#                           each test past half its own limit, and only
#                           those, and fails nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavro-scripts-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The first package of each line ("a | b" installs a) of the lists given.
first_packages() {
  cat "$@" | sed -e 's/#.*//' -e 's/|.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u
}

deps() {
  local bin=$work/bin
  mkdir -p "$bin"
  # Nothing is installed; the installer and sudo write down what they were
  # asked to do, and do nothing.
  printf '#!/bin/sh\nexit 1\n' > "$bin/dpkg-query"
  printf '#!/bin/sh\necho "$*" >> "%s/asked"\n' "$work" > "$bin/apt-get"
  printf '#!/bin/sh\nexec "$@"\n' > "$bin/sudo"
  chmod +x "$bin"/*
  local tests_only program
  program=$(first_packages "$root"/scripts/packages.d/program/*)
  tests_only=$(comm -23 <(first_packages "$root"/scripts/packages.d/tests/*) <(echo "$program"))
  [[ -n $tests_only ]] || fail "no package is the tests' alone: nothing to check"

  for how in plain tests; do
    rm -f "$work/asked"
    local args=()
    [[ $how == tests ]] && args=(--tests)
    if ! PATH="$bin:$PATH" bash "$root/scripts/deps.sh" "${args[@]}" > "$work/out" 2>&1; then
      fail "deps.sh ${args[*]} failed: $(cat "$work/out")"
      continue
    fi
    local installed
    installed=$(grep -E '(^| )install ' "$work/asked" | tr ' ' '\n' | sed '/^-/d;/^install$/d;/^$/d' |
                sort -u || true)
    local missing_program wrongly missing_tests
    missing_program=$(comm -23 <(echo "$program") <(echo "$installed"))
    [[ -z $missing_program ]] ||
      fail "deps.sh ${args[*]} did not install the program's $(echo $missing_program)"
    if [[ $how == plain ]]; then
      wrongly=$(comm -12 <(echo "$tests_only") <(echo "$installed"))
      [[ -z $wrongly ]] || fail "deps.sh without --tests installs the tests' $(echo $wrongly)"
    else
      missing_tests=$(comm -23 <(echo "$tests_only") <(echo "$installed"))
      [[ -z $missing_tests ]] || fail "deps.sh --tests did not install $(echo $missing_tests)"
    fi
  done
}

repeat() {
  # A build folder of one test that passes, beside a copy of the script.
  mkdir -p "$work/tree/scripts" "$work/tree/build"
  cp "$root/scripts/repeat_tests.sh" "$work/tree/scripts/"
  echo 'add_test(one_test "true")' > "$work/tree/build/CTestTestfile.cmake"
  local code=0
  bash "$work/tree/scripts/repeat_tests.sh" -n 2 '^no_such_test$' > "$work/out" 2>&1 || code=$?
  ((code != 0)) || fail "a pattern that matches nothing passed: $(cat "$work/out")"
  grep -q "No test matches '^no_such_test\$'" "$work/out" ||
    fail "a pattern that matches nothing was not named: $(cat "$work/out")"
  code=0
  bash "$work/tree/scripts/repeat_tests.sh" -n 2 '^one_test$' > "$work/out" 2>&1 || code=$?
  ((code == 0)) && grep -q "2 runs of each test matching '^one_test\$' passed" "$work/out" ||
    fail "a pattern that matches a passing test did not pass ($code): $(cat "$work/out")"
}

# A run's times as `ctest --output-junit` writes them: "name seconds" pairs.
junit() {
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<testsuite name="(empty)" tests="0" failures="0" disabled="0" skipped="0" hostname="" time="1" timestamp="2026-12-18T07:31:48">'
  while (($#)); do
    printf '\t<testcase name="%s" classname="%s" time="%s" status="run">\n' "$1" "$1" "$2"
    printf '\t\t<system-out>&lt;testcase name="%s" classname="%s" time="999"</system-out>\n' "$1" "$1"
    printf '\t</testcase>\n'
    shift 2
  done
  echo '</testsuite>'
}

slow() {
  mkdir -p "$work/build"
  cat > "$work/build/CTestTestfile.cmake" <<'TESTS'
add_test(quick "true")
set_tests_properties(quick PROPERTIES TIMEOUT 100)
add_test(past_half "true")
set_tests_properties(past_half PROPERTIES TIMEOUT 100)
add_test(at_its_limit "true")
set_tests_properties(at_its_limit PROPERTIES TIMEOUT 100)
add_test(long_limit "true")
set_tests_properties(long_limit PROPERTIES TIMEOUT 240)
add_test(no_limit "true")
TESTS
  local out=$work/out code
  # Half of the limit is not past it; a test the build no longer has, and
  # the times inside a test's output, are not looked at; a test without a
  # limit has CTest's 1500 s.
  junit quick 10.25 past_half 75.5 at_its_limit 120.02 long_limit 120 \
        no_limit 749 gone 500 > "$work/times.xml"
  code=0
  cmake -DTEST_DIR="$work/build" -DJUNIT="$work/times.xml" -P "$root/scripts/slow_tests.cmake" \
    > "$out" 2>&1 || code=$?
  ((code == 0)) || fail "slow_tests.cmake failed ($code): $(cat "$out")"
  grep -q '^2 test(s) took more than half their time limit' "$out" &&
    [[ $(grep -n 'at_its_limit: 120.0 s of its 100 s (120 %)' "$out" | cut -d: -f1) == 2 ]] &&
    [[ $(grep -n 'past_half: 75.5 s of its 100 s (75 %)' "$out" | cut -d: -f1) == 3 ]] ||
    fail "the tests past half their limit were not named, the slowest first: $(cat "$out")"
  ! grep -Eq 'quick|long_limit|no_limit|gone|999' "$out" ||
    fail "a test within half its limit was named: $(cat "$out")"

  junit quick 50 long_limit 100.44 > "$work/times.xml"
  code=0
  cmake -DTEST_DIR="$work/build" -DJUNIT="$work/times.xml" -P "$root/scripts/slow_tests.cmake" \
    > "$out" 2>&1 || code=$?
  ((code == 0)) && grep -q 'No test took more than half its time limit in this run; the slowest, quick: 50.0 s of its 100 s (50 %)' "$out" ||
    fail "a run within half the limits did not say so, naming the slowest ($code): $(cat "$out")"

  code=0
  cmake -DTEST_DIR="$work/build" -DJUNIT="$work/none.xml" -P "$root/scripts/slow_tests.cmake" \
    > "$out" 2>&1 || code=$?
  ((code == 0)) && grep -q 'The run wrote no times' "$out" ||
    fail "a run that wrote no times was not told, or failed ($code): $(cat "$out")"
}

case ${1:-} in
  deps) deps ;;
  repeat) repeat ;;
  slow) slow ;;
  *) echo "usage: $0 deps|repeat|slow" >&2; exit 2 ;;
esac
exit $failed
