#!/usr/bin/env bash
# The folders of src/ are layers that only look down:
#   platform <- store <- controls <- dressing <- shell <- the feature folders
# (collections, details, contacts, reports, printtools, slideshow, setup).
# A feature folder never includes another feature folder's files: it reaches
# them through the hand-over registry (store/state/handovers.h). The files at
# the top of src/ (main.cpp, the wiring) may include anything.
# Prints every include that breaks this and fails when there is one.
set -euo pipefail
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../src" && pwd)}

rank() {
  case $1 in
    platform) echo 0 ;;
    store) echo 1 ;;
    controls) echo 2 ;;
    dressing) echo 3 ;;
    shell) echo 4 ;;
    collections|details|contacts|reports|printtools|slideshow|setup) echo 5 ;;
    *) echo "" ;;
  esac
}

bad=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  folder=${rel%%/*}
  [[ $rel == */* ]] || continue # the top files
  from=$(rank "$folder")
  [[ -n $from ]] || { echo "$rel: a folder that is no layer"; bad=1; continue; }
  while IFS=: read -r line target; do
    [[ $target == */* ]] || continue # a file of the same folder
    to_folder=${target%%/*}
    to=$(rank "$to_folder")
    [[ -n $to ]] || continue # not one of ours
    if ((to > from)) || ((to == 5 && from == 5)) && [[ $to_folder != "$folder" ]]; then
      echo "$rel:$line: includes $target"
      bad=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

if ((bad)); then
  echo "Includes that run up a layer or across feature folders (see the top of $0)." >&2
  exit 1
fi
echo "Layers: every include looks down."
