#!/usr/bin/env bash
# Fails when a file includes a header of a room it may not see: a layer above its own, a platform folder of
# the other build, or a sibling room it does not build on. Rooms are the folders of src/ (docs/architecture.md
# draws them): engine/<room>, platform/<room>, game (with solver/), game/missions, ui, services, scene and app,
# each with a desktop/ and web/ sub-room for what one build takes. Also fails when an engine header includes
# a backend library. Run from anywhere; `--matrix` prints how many includes go from each room to each other.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Sets `room` to the room of a path under src/.
room_of() {
  local path=$1 rest=${1#*/}
  case "$path" in
    engine/*/* | platform/*/* | scene/desktop/* | scene/web/* | app/desktop/* | app/web/*) room="${path%%/*}/${rest%%/*}" ;;
    game/missions/*) room=game/missions ;;
    */*) room=${path%%/*} ;;
    *) room="?" ;;
  esac
}

# The rooms a room may include besides itself (shell patterns).
engine_rooms="engine/*"
shared_platform="platform/sqlite platform/local platform/sdl"
game_rooms="$engine_rooms game game/missions"
below() {
  case "$1" in
    engine/core) echo "engine/core" ;;  # headers; its sources build the other rooms (see allowed)
    engine/tween | engine/physics | engine/text | engine/services) echo "engine/core" ;;
    engine/ui) echo "engine/core engine/text" ;;
    platform/sqlite | platform/local | platform/sdl) echo "$engine_rooms" ;;
    platform/desktop | platform/web) echo "$engine_rooms $shared_platform" ;;
    game) echo "$engine_rooms" ;;
    game/missions) echo "$engine_rooms game" ;;
    ui) echo "$game_rooms" ;;
    services) echo "$game_rooms ui" ;;
    scene) echo "$game_rooms ui services $shared_platform" ;;
    scene/desktop) echo "$game_rooms ui services scene $shared_platform platform/desktop" ;;
    scene/web) echo "$game_rooms ui services scene $shared_platform platform/web" ;;
    app) echo "$game_rooms ui services scene $shared_platform" ;;
    app/desktop) echo "$game_rooms ui services scene scene/desktop app $shared_platform platform/desktop" ;;
    app/web) echo "$game_rooms ui services scene scene/web app $shared_platform platform/web" ;;
  esac
}

allowed() {  # FILE_ROOM INCLUDE_ROOM FILE
  local from=$1 to=$2 file=$3 pattern
  [ "$from" = "$to" ] && return 0
  # The world builds the engine's services: core's sources may include any engine room, its headers not.
  if [ "$from" = engine/core ] && [[ $file == *.cpp ]] && [[ $to == engine/* ]]; then return 0; fi
  for pattern in $(below "$from"); do
    # shellcheck disable=SC2053
    [[ $to == $pattern ]] && return 0
  done
  return 1
}

includes() {
  grep -rnE '^#include "[a-z]+/[^"]+"' --include='*.cpp' --include='*.hpp' . | sed 's|^\./||'
}

if [ "${1:-}" = --matrix ]; then
  includes | while IFS= read -r line; do
    file=${line%%:*} inc=${line#*#include \"} && inc=${inc%%\"*}
    room_of "$file" && from=$room && room_of "$inc" && to=$room
    [ "$from" != "$to" ] && echo "$from -> $to"
  done | sort | uniq -c | awk '{ printf "%5d  %s %s %s\n", $1, $2, $3, $4 }'
  exit 0
fi

status=0
while IFS= read -r line; do
  file=${line%%:*} inc=${line#*#include \"} && inc=${inc%%\"*}
  room_of "$file" && from=$room && room_of "$inc" && to=$room
  if [ "$from" = "?" ] || [ -z "$(below "$from")" ]; then
    echo "layer check: $file is in no known room"; status=1; continue
  fi
  if ! allowed "$from" "$to" "$file"; then
    echo "layer violation ($from may not see $to): $line"; status=1
  fi
done < <(includes)
while IFS= read -r header; do
  if grep -qE '^#include <(SDL|sqlite3|box2d)' "$header"; then
    echo "engine header includes a backend: $header"; status=1
  fi
done < <(find engine -name '*.hpp' | sort)
[ $status -eq 0 ] && echo "layer check passed"
exit $status
