#!/usr/bin/env bash
# Renders the desktop icon (packaging/com.brelt.duovex.svg) at the sizes the hicolor theme wants, into
# packaging/icons/<size>x<size>/, and the web page's icons into web/icons/: 48 px (the tab's icon, small
# enough not to slow the first load), 192 and 512 px as drawn, and a maskable 512 px one (the same art shrunk into the middle 80 % of a full square of its ground, which a
# phone's launcher may cut to any shape). Needs rsvg-convert (Debian: librsvg2-bin). The PNGs are
# committed, so a build needs nothing of this.
set -euo pipefail
cd "$(dirname "$0")/.."
svg=packaging/com.brelt.duovex.svg
for size in 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "packaging/icons/${size}x${size}/com.brelt.duovex.png"
done
mkdir -p web/icons
for size in 48 192 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "web/icons/icon-$size.png"
done
# The art without its rounded plate, centred at 80 % on a square plate of the ground's lower colour.
inner=$(sed -e '1d' -e '$d' -e '/<rect /d' "$svg")
maskable=$(mktemp --suffix=.svg)
trap 'rm -f "$maskable"' EXIT
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo '  <rect width="256" height="256" fill="#1d2027"/>'
  echo '  <g transform="translate(25.6 25.6) scale(0.8)">'
  echo "$inner"
  echo '  </g>'
  echo '</svg>'
} >"$maskable"
rsvg-convert -w 512 -h 512 "$maskable" -o web/icons/icon-maskable-512.png
echo "icons written to packaging/icons/ and web/icons/"
