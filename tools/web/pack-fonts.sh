#!/usr/bin/env bash
# The faces the browser build packs under /fonts (src/platform/web/bundled_fonts.cpp lists them): Debian's
# Noto faces for every script of the game's languages and the icon face, each cut down to what the game can
# show: the characters of its data files (every text, label and name it draws comes from there) and ASCII,
# and the icons its theme names. The whole CJK collection alone is 20 MB, too much for a page.
#
#   tools/web/pack-fonts.sh OUT_DIR ASSETS_DIR
set -euo pipefail
out=$1
assets=$2
noto=/usr/share/fonts/truetype/noto
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
icons=/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
mkdir -p "$out"
texts="$out/.texts"
{
  find "$assets" -type f \( -name '*.tsv' -o -name '*.json' \) -exec cat {} +
  printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~…–—'
} >"$texts"
cut() { pyftsubset "$1" --layout-features='*' --text-file="$texts" --output-file="$2" "${@:3}"; }
for face in NotoSans NotoSansArabic NotoSansBengali NotoSansDevanagari NotoSansTamil NotoSansThai; do
  cut "$noto/$face-Regular.ttf" "$out/$face-Regular.ttf"
done
# The collection's faces: 0 JP, 1 KR, 2 SC, 3 TC. The Simplified Chinese face has every CJK character of
# the data; the others only their own language's texts, in their own designs: a character one of them lacks
# (another language's name in the language list) is drawn with the Simplified face instead.
cut "$cjk" "$out/NotoSansCJKsc-Game.otf" --font-number=2
index=0
for design in jp:Japanese kr:Korean "" tc:ChineseTW; do
  if [ -n "$design" ]; then
    own="$out/.texts-${design%%:*}"
    awk -F'\t' -v lang="${design#*:}" '$1 == lang { print $3 }' "$assets/texts.tsv" >"$own"
    pyftsubset "$cjk" --font-number=$index --layout-features='*' --text-file="$own" --text=" 0123456789" \
      --output-file="$out/NotoSansCJK${design%%:*}-Game.otf"
    rm "$own"
  fi
  index=$((index + 1))
done
codepoints=$(python3 -c 'import json, sys; print(",".join(json.load(open(sys.argv[1]))["icons"].values()))' \
  "$assets/ui/theme.json")
pyftsubset "$icons" --unicodes="$codepoints" --output-file="$out/MaterialIcons-Regular.ttf"
rm "$texts"
