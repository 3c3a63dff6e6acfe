#!/usr/bin/env bash
# Installs what building and running the program needs and is missing (with
# the packages of any list named, one a line), then builds the program's
# Release build in build-release. It starts nothing.
#
#   bash scripts/build_program.sh [PACKAGE_LIST ...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/deps.sh "$@"

# The build compiles through ccache when it is installed; paths below the
# source root are hashed relative to it and the build folder is left out of
# the hash, so two checkouts share the cache (a cached object's debug
# information may then name the other checkout's build folder).
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tavro5-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
jobs=${TAVRO_JOBS:-$(nproc)}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=OFF > /dev/null
cmake --build build-release --parallel "$jobs" --target tavro5
