#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/deps.sh --tests
# The layers of src/ only look down; a wrong include fails the run at once.
bash scripts/check_layers.sh

# The build compiles through ccache when it is installed; paths below the
# source root are hashed relative to it and the build folder is left out of
# the hash, so two checkouts share the cache (a cached object's debug
# information may then name the other checkout's build folder).
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tavro5-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
jobs=${TAVRO_JOBS:-$(nproc)}
# The benchmark programs are built too, not run: one that no longer links
# fails the command.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRO_BUILD_TESTS=ON -DTAVRO_BUILD_BENCH=ON \
      ${TAVRO_CMAKE_ARGS:-} > /dev/null
cmake --build build --parallel "$jobs"
cd build
# A test that hangs is ended by its timeout (tests/CMakeLists.txt) and fails.
# After the run, the tests that took more than half their limit are named
# (whether the run passed or not), so that one creeping towards its limit is
# seen before a busier machine ends it; that list fails nothing.
rm -f Testing/times.xml
status=0
ctest --output-on-failure --parallel "$jobs" --output-junit "$PWD/Testing/times.xml" || status=$?
cmake -DTEST_DIR=. -DJUNIT=Testing/times.xml -P "$root/scripts/slow_tests.cmake" || true
exit "$status"
