#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it.
set -euo pipefail
cd "$(dirname "$0")/../src"
rank() {
  case "$1" in
    engine) echo 0 ;; platform) echo 1 ;; game) echo 2 ;; ui|services) echo 3 ;; scene) echo 4 ;; app) echo 5 ;; *) echo 9 ;;
  esac
}
status=0
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$line")
  layer=${file%%/*}
  [ "$(rank "$inc")" -eq 9 ] && continue
  if [ "$(rank "$inc")" -gt "$(rank "$layer")" ]; then
    echo "layer violation: $line"; status=1
  fi
  # the platform layer and the game layers never see each other
  if [ "$layer" = platform ] && [ "$inc" != engine ] && [ "$inc" != platform ]; then
    echo "layer violation: $line"; status=1
  fi
  if [ "$layer" != scene ] && [ "$layer" != app ] && [ "$layer" != platform ] && [ "$inc" = platform ]; then
    echo "layer violation: $line"; status=1
  fi
  if [ "$layer" = engine ] && [[ $file == *.hpp ]] && grep -qE '<(SDL|sqlite3|box2d)' "$file"; then
    echo "engine header includes a backend: $file"; status=1
  fi
done < <(grep -rnE '^#include "[a-z]+/' --include='*.cpp' --include='*.hpp' . | sed 's|^\./||')
[ $status -eq 0 ] && echo "layer check passed"
exit $status
