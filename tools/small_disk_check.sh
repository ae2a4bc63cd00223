#!/usr/bin/env bash
# Saving on a small disk, played until it is full: the bot plays with its data folder on a 1 MB tmpfs that
# other files have nearly filled, until the analytics events stop for want of room (one line says so) and
# long after; then the disk is filled to the last block and the bot plays on, the oldest events giving way
# to the progress. After each part the saved progress must say exactly the levels cleared. Mounting needs
# root; without it the check is skipped (exit 0).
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
data="$work/disk/data"
free_kib() { df -k --output=avail "$work/disk" | tail -1 | tr -d ' '; }
fail() {
  echo "small disk check: $1" >&2
  grep -m8 -E 'Saved progress|Analytics events' "$2" >&2 || true
  exit 1
}
play() {  # LEVELS LOG
  "$duovex" --headless --autoplay --autoplay-levels "$1" --frames 20000000 --data-dir "$data" --log "$2"
}
level() { "$duovex" prefs get LEVEL --data-dir "$data"; }

# Part 1: 480 KiB free, of which the progress keeps 256 KiB: the events fill the rest within a few hundred
# levels, and the bot plays 1500.
dd if=/dev/zero of="$work/disk/filler" bs=1k count=$(($(free_kib) - 480)) status=none
play 1500 "$work/part1.txt"
[ "$(level)" = "int 1501" ] || fail "after 1500 levels LEVEL is '$(level)', not 'int 1501'" "$work/part1.txt"
grep -q 'Analytics events: the disk is nearly full' "$work/part1.txt" ||
  fail "the events never found the disk short ($(free_kib) KiB free)" "$work/part1.txt"
[ "$(du -sk "$data"/events.jsonl* | awk '{s += $1} END {print s}')" -ge 32 ] ||
  fail "the events took less than 32 KiB before the disk was short" "$work/part1.txt"
! grep -q 'could not be saved' "$work/part1.txt" || fail "changes were lost at the quit" "$work/part1.txt"

# Part 2: the disk filled to its last block; the events already written make room for the progress.
dd if=/dev/zero of="$work/disk/filler2" bs=1k status=none 2>/dev/null || true
[ "$(free_kib)" -eq 0 ] || fail "the disk did not fill ($(free_kib) KiB free)" "$work/part1.txt"
play 300 "$work/part2.txt"
[ "$(level)" = "int 1801" ] || fail "after 300 levels more LEVEL is '$(level)', not 'int 1801'" "$work/part2.txt"
grep -q 'to make room for the saved progress' "$work/part2.txt" ||
  fail "no events gave way to the progress" "$work/part2.txt"
! grep -q 'could not be saved' "$work/part2.txt" || fail "changes were lost at the quit" "$work/part2.txt"
echo "small disk check: 1500 levels on a nearly full 1 MB disk and 300 on a full one, LEVEL 1801," \
  "$(du -sk "$data" | cut -f1) KiB of data"
