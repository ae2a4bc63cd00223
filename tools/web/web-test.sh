#!/usr/bin/env bash
# Serves a web build's page (BUILD_DIR/page, made by the build) on a free port of 127.0.0.1 as a static
# host would (tools/web/serve.py: compressed, cached) and plays it in headless Chromium
# (tools/web/browser-test.mjs): level 1 from the solver's taps, the saves across a reload, the board's
# colours, and the phone page's checks (tools/web/phone-checks.mjs).
#
#   tools/web/web-test.sh BUILD_DIR [browser-test.mjs options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
shift
[ -f "$dir/page/index.html" ] && [ -f "$dir/page/sw.js" ] || { echo "web test: no web page in $dir/page" >&2; exit 2; }
# Level 1's single tap clears it anywhere in this window of frames after play starts.
window=$(sed -n 's/.*tap 1 at frame [0-9]*, window \([0-9]*-[0-9]*\).*/\1/p' <<<"$("$here/../../build/default/src/app/duovex" levels solve 1 2>/dev/null || true)")
# The daily challenge's level of a fixed day as the native build makes it; the page must make the same.
daily=$("$here/../../build/default/src/app/duovex" daily --date 2027-01-04 2>/dev/null | sed -n 2p || true)
source "$here/serve-page.sh"
serve_page "$dir/page"
port=$served_port
node "$here/browser-test.mjs" "http://127.0.0.1:$port/index.html" ${window:+--tap-frames "$window"} \
  ${daily:+--daily-line "$daily"} "$@"
