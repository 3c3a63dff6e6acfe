#!/usr/bin/env bash
# Installs what the program needs and is missing (no server), builds the
# program and starts it. Its data lives in its own folder
# (~/.local/share/Tavro5, settings in ~/.config/Tavro5); an empty folder starts
# as an empty collection. Without a display it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/build_program.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" build-release/src/tavro5 "$@"
fi
exec build-release/src/tavro5 "$@"
