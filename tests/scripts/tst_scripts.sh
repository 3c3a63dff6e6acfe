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

case ${1:-} in
  deps) deps ;;
  repeat) repeat ;;
  *) echo "usage: $0 deps|repeat" >&2; exit 2 ;;
esac
exit $failed
