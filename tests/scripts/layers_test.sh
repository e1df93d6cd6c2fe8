#!/usr/bin/env bash
# Every arrow between the layers points down: no file under src/<layer> includes a
# header of a layer above it. The layers from the bottom up:
set -uo pipefail
layers=(platform settings lists project mail delivery ui app)
src="$1/src"
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  [ -d "$src/${layers[i]}" ] || continue
  for ((j = i + 1; j < ${#layers[@]}; j++)); do
    if found=$(grep -rn --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"${layers[j]}/" \
                 "$src/${layers[i]}"); then
      echo "${layers[i]} includes ${layers[j]}, a layer above it:"
      echo "$found"
      status=1
    fi
  done
done
exit $status
