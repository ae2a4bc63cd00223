#!/usr/bin/env bash
# Builds the bare SDL2 page (bare.c) into OUT_DIR with the game page's SDL, optimisation and shell.
#   tools/web/bare/build.sh PREFIX OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
out=$2
mkdir -p "$out"
emcc -Os "$here/bare.c" -I"$prefix/include" "$prefix/lib/libSDL2.a" -sALLOW_MEMORY_GROWTH=1 \
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@"$here/../../../web/library_funcs.json" -o "$out/duovex.js"
cp "$here/../../../web/index.html" "$out/index.html"
