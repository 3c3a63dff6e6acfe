#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Its data lives in
# its own folder (~/.local/share/Tavro5, settings in ~/.config/Tavro5); an empty
# folder starts as an empty collection. Without a display it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/deps.sh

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

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" build-release/src/tavro5 "$@"
fi
exec build-release/src/tavro5 "$@"
