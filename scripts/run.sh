#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Its data lives in
# its own folder (~/.local/share/Tavro5, settings in ~/.config/Tavro5); an empty
# folder starts as an empty collection. Without a display it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/deps.sh

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/tavro5-ccache}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTAVRO_BUILD_TESTS=OFF -DTAVRO_BUILD_BENCH=OFF > /dev/null
cmake --build build-release --parallel "$(nproc)" --target tavro5

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" build-release/src/tavro5 "$@"
fi
exec build-release/src/tavro5 "$@"
