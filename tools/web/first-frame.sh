#!/usr/bin/env bash
# Times the game page's first frame against the bare SDL2 page's (tools/web/first-frame.mjs), each page
# served as a static host would on a port of its own.
#
#   tools/web/first-frame.sh GAME_PAGE_DIR BARE_PAGE_DIR [first-frame.mjs options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$1
bare=$2
shift 2
for dir in "$game" "$bare"; do
  [ -f "$dir/index.html" ] || { echo "first frame: no page in $dir" >&2; exit 2; }
done
source "$here/serve-page.sh"
serve_page "$game"
game_port=$served_port
serve_page "$bare"
node "$here/first-frame.mjs" "http://127.0.0.1:$game_port/index.html" "http://127.0.0.1:$served_port/index.html" "$@"
