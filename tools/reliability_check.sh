#!/usr/bin/env bash
# Saved progress against a second copy, a damaged byte, a folder that takes no writes, a full disk, FIFOs
# and damaged data files, with the real binary: each case says "ok: ..." or what went wrong, and the check
# fails when one did. Then the small-disk run (tools/small_disk_check.sh) and KILLS (default 30) kills of
# the game at random moments, each followed by the file's integrity check and its level.
# The parts that need mounts (read-only folder, full disk, small disk) want root; without it the read-only
# folder is made so by its permissions and the rest is skipped with one line. The window's case needs Xvfb,
# xdotool and xwininfo, and is skipped without them.
#   tools/reliability_check.sh [path/to/duovex]      KILLS=N for more kills
set -uo pipefail
cd "$(dirname "$0")/.."
duovex=$(realpath "${1:-build/default/src/app/duovex}")
kills=${KILLS:-30}
work=$(mktemp -d)
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
ok() { echo "ok: $1"; }
bad() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
root=; [ "$(id -u)" -eq 0 ] && root=1

# The game without a window for a few frames, or the bot for N levels; never longer than 20 s.
run() {  # DATA LOG [duovex options...]
  local data=$1 log=$2
  shift 2
  timeout 20 "$duovex" --headless --data-dir "$data" --log "$log" "$@"
}
prefs() { "$duovex" prefs "$@"; }
# A value straight from the file (an independent reader), and the file's own integrity verdict.
sql() {  # FILE SQL
  python3 -c 'import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print("|".join(str(r[0]) for r in db.execute(sys.argv[2])))' "$1" "$2"
}
flip() {  # FILE FROM TO: the first FROM in the file's bytes becomes TO (of the same length)
  python3 -c 'import sys
p, a, b = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
data = open(p, "rb").read()
assert data.find(a) >= 0, "not found"
open(p, "wb").write(data.replace(a, b, 1))' "$1" "$2" "$3"
}
mount_tmpfs() {  # DIR SIZE
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2" duovex-check "$1" 2>/dev/null || return 1
  mounts+=("$1")
}

two_copies() {
  local d=$work/two
  mkdir -p "$d"
  "$duovex" --headless --autoplay --autoplay-levels 20000 --frames 1000000000 --data-dir "$d/data" \
    --log "$d/first.txt" &
  local first=$!
  for _ in $(seq 100); do [ -s "$d/data/duovex.lock" ] && [ -f "$d/data/progress.sqlite" ] && break; sleep 0.05; done
  local out code
  out=$("$duovex" --headless --autoplay --autoplay-levels 1 --frames 100000 --data-dir "$d/data" 2>&1)
  code=$?
  if [ "$code" -ne 0 ] && grep -q 'another copy of Duovex (process [0-9]*) is using' <<<"$out"; then
    ok "a second copy says '${out%%;*}' and stops"
  else
    bad "a second copy beside the first ran (exit $code): $out"
  fi
  prefs get LEVEL --data-dir "$d/data" >/dev/null 2>&1 && ok "prefs get reads beside a running game" ||
    bad "prefs get fails beside a running game"
  out=$(prefs set LEVEL 1 --data-dir "$d/data" 2>&1) && bad "prefs set changed the progress of a running game" ||
    ok "prefs set waits for the game: $out"
  wait "$first"
  local level
  level=$(prefs get LEVEL --data-dir "$d/data")
  [ "$level" = "int 20001" ] && ok "the first copy's 20000 levels are all saved" ||
    bad "after the first copy's 20000 levels LEVEL is '$level'"
}

second_window() {
  if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "skipped: the second copy's window (no xvfb-run, xdotool or xwininfo)"
    return
  fi
  local d=$work/window
  mkdir -p "$d"
  "$duovex" --headless --frames 1000000000 --data-dir "$d/data" --log "$d/first.txt" &
  local first=$!
  for _ in $(seq 100); do [ -s "$d/data/duovex.lock" ] && break; sleep 0.05; done
  cat >"$d/second.sh" <<EOF
#!/usr/bin/env bash
export SDL_AUDIODRIVER=dummy
"$duovex" --data-dir "$d/data" --log "$d/second.txt" 2>"$d/second-err.txt" &
second=\$!
for _ in \$(seq 100); do
  box=\$(xwininfo -root -children | sed -n 's/.*"Duovex": ()  \([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1/p')
  [ -n "\$box" ] && break
  sleep 0.1
done
[ -n "\$box" ] || { echo "no message box"; kill \$second; exit 1; }
IFS='x+' read -r w h x y <<<"\$box"
xdotool mousemove \$((x + w / 2)) \$((y + h - 40)) click 1
for _ in \$(seq 50); do kill -0 \$second 2>/dev/null || break; sleep 0.1; done
kill -0 \$second 2>/dev/null && { echo "the OK button did not end it"; kill \$second; exit 1; }
wait \$second
echo "closed with exit \$?"
EOF
  chmod +x "$d/second.sh"
  local out
  out=$(timeout 60 xvfb-run -a -s '-screen 0 800x900x24' "$d/second.sh" 2>&1)
  kill "$first"
  wait "$first" 2>/dev/null
  [[ "$out" == "closed with exit 2" ]] && ok "a second copy in a window shows its notice and quits at OK" ||
    bad "the second copy's window: $out"
}

damaged_schema_byte() {
  local d=$work/schema/data
  prefs set LEVEL 41 --data-dir "$d" && prefs set LEVEL_PLAYED 41 --data-dir "$d"
  flip "$d/progress.sqlite" "(typeof(value)" "(tepeof(value)"
  run "$d" "$work/schema/log.txt" --frames 10
  local level
  level=$(prefs get LEVEL --data-dir "$d" 2>&1)
  if [ "$level" = "int 41" ] && grep -q 'corrupt (.*), kept as .*entries recovered' "$work/schema/log.txt" &&
    ls "$d"/progress.sqlite.corrupt-* >/dev/null 2>&1 && prefs list --data-dir "$d" >/dev/null; then
    ok "a damaged byte in the table's definition: moved aside, LEVEL 41 kept, prefs list works"
  else
    bad "a damaged byte in the table's definition: LEVEL '$level'; $(grep -m1 'Saved progress' "$work/schema/log.txt")"
  fi
}

rows_out_of_order() {
  local d=$work/order/data
  for key in LEVEL LEVEL_PLAYED missionNum0 missionNum1; do prefs set "$key" 41 --data-dir "$d"; done
  flip "$d/progress.sqlite" missionNum0 missionNum2  # now ...2 before ...1: out of key order
  for i in 1 2 3 4 5; do run "$d" "$work/order/log$i.txt" --autoplay --autoplay-levels 1 --frames 100000; done
  local rows check level
  rows=$(sql "$d/progress.sqlite" "SELECT count(*) FROM entries WHERE key = 'LEVEL'")
  check=$(sql "$d/progress.sqlite" "PRAGMA integrity_check")
  level=$(prefs get LEVEL --data-dir "$d")
  if [ "$rows" = 1 ] && [ "$check" = ok ] && [ "$level" = "int 46" ]; then
    ok "rows out of key order: found, moved aside, one LEVEL row after 5 runs, LEVEL 46"
  else
    bad "rows out of key order: $rows LEVEL rows, integrity '$check', LEVEL '$level'"
  fi
}

# What a folder holds, names and sizes, to tell that nothing was made or changed there.
listing() { (cd "$1" && find . -printf '%p %s\n' | sort); }

read_only_folder() {
  local d=$work/readonly/data
  prefs set LEVEL 8 --data-dir "$d" && prefs set LEVEL_PLAYED 8 --data-dir "$d"
  if [ -n "$root" ]; then
    mount --bind "$d" "$d" && mount -o remount,bind,ro "$d" && mounts+=("$d") || { bad "cannot mount read-only"; return; }
  else
    chmod -R a-w "$d"
  fi
  local before level
  before=$(listing "$d")
  run "$d" "$work/readonly/log.txt" --frames 120
  level=$(prefs get LEVEL --data-dir "$d" 2>&1)
  if grep -q '取值levelPlayed8$' "$work/readonly/log.txt" && [ "$level" = "int 8" ] && [ "$(listing "$d")" = "$before" ]; then
    ok "a read-only folder holding level 8: play starts at 8, prefs get reads it, nothing made there"
  else
    bad "a read-only folder holding level 8: $(grep -m1 '取值levelPlayed' "$work/readonly/log.txt"), prefs '$level'"
  fi
}

full_disk() {
  [ -n "$root" ] || { echo "skipped: a full disk (mounting a tmpfs needs root)"; return; }
  local disk=$work/full
  mount_tmpfs "$disk" 256k || { echo "skipped: a full disk (mounting a tmpfs is not allowed here)"; return; }
  local d=$disk/data
  prefs set LEVEL 11 --data-dir "$d" && prefs set LEVEL_PLAYED 11 --data-dir "$d"
  dd if=/dev/zero of="$disk/filler" bs=1k status=none 2>/dev/null
  run "$d" "$work/full-log.txt" --frames 120
  local level left
  level=$(prefs get LEVEL --data-dir "$d" 2>&1)
  left=$(ls "$d" | grep -E -- '-(shm|wal)$')
  rm "$disk/filler"
  if grep -q '取值levelPlayed11$' "$work/full-log.txt" && [ "$level" = "int 11" ] && [ -z "$left" ] &&
    [ "$(sql "$d/progress.sqlite" "SELECT value FROM entries WHERE key = 'LEVEL'")" = 11 ]; then
    ok "a full disk holding level 11: play starts at 11, prefs get reads it, nothing left that stops sqlite3"
  else
    bad "a full disk holding level 11: $(grep -m1 '取值levelPlayed' "$work/full-log.txt"), prefs '$level', left '$left'"
  fi
}

fifos() {
  local d=$work/fifo
  mkdir -p "$d/data"
  mkfifo "$d/data/events.jsonl"
  run "$d/data" "$d/log.txt" --frames 60
  [ $? -eq 0 ] && ok "a FIFO named events.jsonl: the game starts (one line: $(grep -m1 -o 'events.jsonl is not a regular file' "$d/log.txt"))" ||
    bad "a FIFO named events.jsonl holds the start or stops it"
  cp -r assets "$d/assets"
  local hung=()
  while IFS= read -r name; do
    rm "$d/assets/$name" && mkfifo "$d/assets/$name"
    timeout 10 "$duovex" --headless --assets "$d/assets" --data-dir "$d/data2" --log "$d/log2.txt" --frames 60 ||
      hung+=("$name")
    rm "$d/assets/$name" && cp "assets/$name" "$d/assets/$name"
  done < <(cd assets && find . -name '*.json' -o -name '*.tsv' | sed 's|^\./||' | grep -v '^palette.json$' | sort)
  [ ${#hung[@]} -eq 0 ] && ok "a FIFO in place of each text file of the assets: the game starts every time" ||
    bad "a FIFO in place of ${hung[*]} holds the start or stops it"
}

damaged_assets() {
  local d=$work/assets
  local failed=()
  cp -r assets "$d"
  try() {  # WHAT: starts the game on the damaged folder, then puts the assets back
    run "$work/assets-data" "$work/assets-log.txt" --assets "$d" --frames 60 >/dev/null 2>&1 || failed+=("$1 (exit $?)")
    rm -rf "$d" && cp -r assets "$d"
  }
  echo '{"brelt": 12}' >"$d/maker_pages.json"
  try "maker_pages.json with a number"
  for name in services.json maker_pages.json ui/mission_item.json scene.json texts.tsv levels.tsv; do
    rm "$d/$name" && mkdir "$d/$name"
    try "a folder as $name"
  done
  python3 - "$d/services.json" <<'EOF'
import json, sys
j = json.load(open(sys.argv[1]))
j["share"]["pictureName"] = "../../escaped_picture"
j["share"]["image"] = "../../../../etc/hostname"
json.dump(j, open(sys.argv[1], "w"))
EOF
  run "$work/assets-data" "$work/assets-log.txt" --assets "$d" --frames 60 || failed+=("services.json leading out")
  [ "$(grep -c 'service settings: share\.\(image\|pictureName\) must be' "$work/assets-log.txt")" -eq 2 ] ||
    failed+=("services.json's names leading out are not refused")
  rm -rf "$d" && cp -r assets "$d"
  [ ${#failed[@]} -eq 0 ] && ok "damaged data files (a wrong type, folders, names leading out): one line each, no abort" ||
    bad "damaged data files: ${failed[*]}"
}

killed() {
  local d=$work/kills/data last=1 corrupt=0 lost=0
  mkdir -p "$work/kills"
  for i in $(seq "$kills"); do
    "$duovex" --headless --autoplay --autoplay-levels 1000000 --frames 1000000000 --data-dir "$d" \
      --seed "$i" --log /dev/null &
    local game=$!
    sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
    kill -KILL "$game"
    wait "$game" 2>/dev/null
    [ -f "$d/progress.sqlite" ] || continue
    if [ "$(sql "$d/progress.sqlite" "PRAGMA integrity_check" 2>&1)" != ok ]; then
      corrupt=$((corrupt + 1))
      continue
    fi
    local level
    level=$(sql "$d/progress.sqlite" "SELECT value FROM entries WHERE key = 'LEVEL'")
    [ -n "$level" ] && [ "$level" -lt "$last" ] && lost=$((lost + 1))
    [ -n "$level" ] && last=$level
  done
  [ "$corrupt" -eq 0 ] && [ "$lost" -eq 0 ] &&
    ok "$kills kills at random moments: 0 corrupt files, LEVEL never below the last saved (reached $last)" ||
    bad "$kills kills: $corrupt corrupt files, $lost times LEVEL went back"
}

two_copies
second_window
damaged_schema_byte
rows_out_of_order
read_only_folder
full_disk
fifos
damaged_assets
killed
tools/small_disk_check.sh "$duovex" || failures=$((failures + 1))
if [ "$failures" -ne 0 ]; then
  echo "reliability check: $failures case(s) failed" >&2
  exit 1
fi
echo "reliability check: passed"
