#!/usr/bin/env bash
# Installs the Debian packages that are missing: what building and running the
# program needs, and with --tests what the tests and the benchmark programs
# need besides (their private servers among them). Run as root on Debian 12
# (or with sudo available).
#
#   bash scripts/deps.sh [--tests] [PACKAGE_LIST ...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-serialport-dev
  qt6-svg-dev libgl-dev
  # Without a display run.sh starts the program under Xvfb.
  xvfb xauth fonts-dejavu-core fonts-liberation2
)
# Further packages are listed one a line: what a subsystem of the program
# needs in scripts/packages.d/program/*, what the tests need in
# scripts/packages.d/tests/*. The program's lists install no server and start
# no service; a script that needs more (the pictures' script) names its own
# list as an argument.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lists=("$here"/packages.d/program/*)
if [[ ${1:-} == --tests ]]; then
  shift
  lists+=("$here"/packages.d/tests/*)
fi
lists+=("$@")
# A line "a | b" is met by any of them installed; where none is, the first is
# installed.
entries=()
while read -r line; do
  [[ -n "$line" && "$line" != \#* ]] && entries+=("$line")
done < <(cat "${lists[@]}")

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
for entry in "${entries[@]}"; do
  read -ra alternatives <<< "${entry//|/ }"
  met=
  for p in "${alternatives[@]}"; do
    installed "$p" && met=1 && break
  done
  [[ -n $met ]] || missing+=("${alternatives[0]}")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
