#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own (or outside what it stands
# on). The layers, each seeing only those before it on its line:
#   runtime <- lime <- openfl <- flixel <- the game (source/)
#   runtime <- discord (the rich-presence client)
#   runtime <- hscriptBase <- ex <- tea, with macro beside tea on the runtime
# Tests (*_test.cpp) may also include the helpers under tests/; the engine's tests run
# scripts, so flixel's may include the script language. The game, tests/, tools/ and
# bench/ stand on everything.
#   scripts/check-layers.sh [ROOT]   (default: the tree this script is in)
set -uo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root" || exit 2

script="runtime hscriptBase ex macro tea"
declare -A allowed=(
  [engine/runtime]="runtime"
  [engine/lime]="runtime lime"
  [engine/openfl]="runtime lime openfl"
  [engine/flixel]="runtime lime openfl flixel"
  [engine/discord]="runtime discord"
  [hscriptBase]="runtime hscriptBase"
  [ex]="runtime hscriptBase ex"
  [macro]="runtime macro"
  [tea]="runtime hscriptBase ex macro tea"
)
declare -A test_extra=([engine/flixel]="$script")

# Every first folder name a project include can start with: the layers' own and the
# game's packages.
project="runtime lime openfl flixel discord hscriptBase ex macro tea tests"
if [ -d source ]; then
  for d in source/*/; do project+=" $(basename "$d")"; done
fi

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS= read -r -d '' file; do
    ok=" ${allowed[$layer]} "
    case "$file" in *_test.cpp) ok+=" tests ${test_extra[$layer]:-} " ;; esac
    while IFS=: read -r line target; do
      first=${target%%/*}
      if [[ "$target" == *..* ]]; then
        echo "$file:$line: includes \"$target\" by a relative path out of its folder"
        status=1
      elif [[ "$target" == */* && " $project " == *" $first "* && "$ok" != *" $first "* ]]; then
        echo "$file:$line: includes \"$target\", above its layer ($layer stands on: ${allowed[$layer]})"
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
  done < <(find "$layer" \( -name '*.cpp' -o -name '*.h' \) -print0)
done
[ $status -eq 0 ] && echo "include direction: ok"
exit $status
