#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Run as root on Debian 12 (or with sudo available).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-serialport-dev
  qt6-svg-dev libgl-dev
  libbenchmark-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2
)
# Further packages a subsystem needs are listed one a line in scripts/packages.d/*;
# a script that needs more (the pictures' script) names its own list as an argument.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$@")
if compgen -G "$here/packages.d/*" > /dev/null; then
  lists+=("$here"/packages.d/*)
fi
if ((${#lists[@]})); then
  while read -r p; do
    [[ -n "$p" && "$p" != \#* ]] && packages+=("$p")
  done < <(cat "${lists[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
