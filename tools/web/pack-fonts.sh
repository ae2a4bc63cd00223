#!/usr/bin/env bash
# The faces the browser build packs under /fonts (src/platform/web/bundled_fonts.cpp lists them): Debian's
# Noto faces for every script of the game's languages, and the CJK ones cut down to the characters of the
# game's texts (the whole collection is 20 MB, too much for a page).
#
#   tools/web/pack-fonts.sh OUT_DIR TEXTS_FILE
set -euo pipefail
out=$1
texts=$2
noto=/usr/share/fonts/truetype/noto
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
icons=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
mkdir -p "$out"
for face in NotoSans NotoSansArabic NotoSansBengali NotoSansDevanagari NotoSansTamil NotoSansThai; do
  cp "$noto/$face-Regular.ttf" "$out/"
done
cp "$icons" "$out/"
# The collection's faces: 0 JP, 1 KR, 2 SC, 3 TC.
index=0
for design in jp kr sc tc; do
  pyftsubset "$cjk" --font-number=$index --text-file="$texts" --text=" 0123456789" \
    --layout-features='*' --output-file="$out/NotoSansCJK$design-Game.otf"
  index=$((index + 1))
done
