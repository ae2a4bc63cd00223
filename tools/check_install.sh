#!/usr/bin/env bash
# The built package as a player gets it: installed with apt-get (as root), started from another folder with
# no flags but --headless; and the same files staged with DESTDIR and moved elsewhere, which must still find
# their data beside the binary.
#   tools/check_install.sh   (after ./run.sh package)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath build/release/duovex_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  (cd "$work" && HOME=$work /usr/games/duovex --headless --frames 120 --log "$work/installed.log")
  grep -q 'CreateGame' "$work/installed.log"
  man -w duovex >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq duovex >/dev/null
  echo "check_install: the package installs, starts headless from another folder, and removes"
else
  echo "check_install: not root, the apt-get install is left out"
fi

DESTDIR="$work/stage" cmake --install build/release >/dev/null
mv "$work/stage/usr" "$work/moved"
(cd / && HOME=$work "$work/moved/games/duovex" --headless --frames 60 --log "$work/moved.log")
grep -q "loaded .* texts from $work/moved/share/duovex/" "$work/moved.log"
echo "check_install: a moved install finds its data beside its binary"
