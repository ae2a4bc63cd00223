#!/usr/bin/env bash
# Saving on a 1 MB filesystem: the bot clears 400 levels with its data folder on a 1 MB tmpfs, and the saved
# progress must then say level 401. Mounting needs root; without it the check is skipped (exit 0).
#   tools/small_disk_check.sh [path/to/duovex]
set -euo pipefail
cd "$(dirname "$0")/.."
duovex=${1:-build/default/src/app/duovex}
work=$(mktemp -d)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$work/disk"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/disk"
if ! mount -t tmpfs -o size=1m duovex-small-disk "$work/disk" 2>/dev/null; then
  echo "small disk check: skipped (mounting a tmpfs is not allowed here)"
  exit 0
fi
mounted=1
"$duovex" --headless --autoplay --autoplay-levels 400 --frames 2000000 --data-dir "$work/disk/data" \
  --log "$work/log.txt"
played=$("$duovex" prefs get LEVEL_PLAYED --data-dir "$work/disk/data")
used=$(du -sk "$work/disk" | cut -f1)
if [ "$played" != "int 401" ]; then
  echo "small disk check: after 400 levels on a 1 MB disk LEVEL_PLAYED is '$played', not 'int 401'" >&2
  grep -m5 'Saved progress' "$work/log.txt" >&2 || true
  exit 1
fi
echo "small disk check: 400 levels on a 1 MB disk, LEVEL_PLAYED 401, ${used} KiB used"
