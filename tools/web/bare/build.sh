#!/usr/bin/env bash
# Builds the bare SDL2 page (bare.c) into OUT_DIR with the game page's SDL, optimisation and shell (the
# page's loader, staged by tools/web/stage-page.py as the game's page is).
#   tools/web/bare/build.sh PREFIX OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
emcc -Oz -flto "$here/bare.c" -I"$prefix/include" "$prefix/lib/libSDL2.a" -sALLOW_MEMORY_GROWTH=1 \
  -sENVIRONMENT=web -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 \
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@"$here/../../../web/library_funcs.json" -o "$work/duovex.js"
python3 "$here/../stage-page.py" "$work" "$here/../../.." "$out" >/dev/null
