#!/usr/bin/env bash
# Renders the desktop icon (packaging/com.brelt.duovex.svg) at the sizes the hicolor theme wants, into
# packaging/icons/<size>x<size>/. Needs rsvg-convert (Debian: librsvg2-bin). The PNGs are committed, so a
# build needs nothing of this.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 48 64 128 256 512; do
  mkdir -p "packaging/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" packaging/com.brelt.duovex.svg -o "packaging/icons/${size}x${size}/com.brelt.duovex.png"
done
echo "icons written to packaging/icons/"
