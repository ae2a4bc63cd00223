#!/bin/bash
# Start-up and memory of the game's window against a bare SDL2 program, side by side in one run, then the
# game's CPU use while playing and while minimised.
#
#   tools/bench_startup.sh [BUILD_DIR] [RUNS]      (defaults: build/default, 15)
#
# Needs a display: without one the script runs itself again under xvfb-run. Each run launches the program,
# which presents one frame and quits (the game with --frames 1). Reported per program, as medians:
#   load     launch to exit of "PROGRAM --version": what comes before main() (loading, linking)
#   first    main() to the first presented frame, as the program reports it
#   start-up load + first: launch to the first presented frame
#   wall     launch to exit of the whole run, teardown included
#   rss      peak resident memory, from /usr/bin/time -v
# The CPU figures need xdotool: the game is started, play is started with a click, Space taps twice a second
# for 10 s (CPU per frame at the 60 frames the game aims for), then the window is unmapped (as minimising
# does) and 10 s more are sampled.
set -euo pipefail

if [[ -z "${DISPLAY:-}" && -z "${BENCH_STARTUP_INNER:-}" ]]; then
  export BENCH_STARTUP_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
runs="${2:-15}"
game="$build/src/app/duovex"
bare="$build/bench/bare_sdl"
for exe in "$game" "$bare"; do
  [[ -x "$exe" ]] || { echo "missing $exe: build first (cmake --build --preset default)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# run NAME COMMAND...: one launch; appends "wall_ms first_ms rss_kb" to $work/NAME
run() {
  local name="$1"; shift
  local t0 t1
  t0=$(date +%s%N)
  /usr/bin/time -v -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  t1=$(date +%s%N)
  local first rss
  first=$(cat "$work/err" "$work/log" 2>/dev/null | grep -o "first frame presented after [0-9]*" | tail -1 | awk "{print \$NF}" || true)
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  echo "$(( (t1 - t0) / 1000000 )) ${first:-nan} $rss" >> "$work/$name"
}

# load NAME COMMAND...: launch to exit in ms, appended to $work/NAME.load
load() {
  local name="$1"; shift
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 100000 ))" | awk '{print $1 / 10}' >> "$work/$name.load"
}

# A warm-up of each, so that both find the same file caches.
"$bare" 2>/dev/null || true
"$game" --frames 1 --data-dir "$work/data" --log "$work/log" || true
for ((i = 0; i < runs; i++)); do
  rm -f "$work/log"
  run bare "$bare"
  rm -f "$work/log"
  run game "$game" --frames 1 --data-dir "$work/data" --log "$work/log"
  load bare "$bare" --version
  load game "$game" --version
done

report() {
  local name="$1"
  local first load
  first=$(awk '{print $2}' "$work/$name" | median)
  load=$(median < "$work/$name.load")
  printf '%-5s start-up %6.1f ms (load %5.1f + first frame %4s)   wall %4s ms   peak RSS %7s KiB\n' "$name" \
    "$(awk -v a="$load" -v b="$first" 'BEGIN {print a + b}')" "$load" "$first" \
    "$(awk '{print $1}' "$work/$name" | median)" "$(awk '{print $3}' "$work/$name" | median)"
}
startup() { awk -v a="$(median < "$work/$1.load")" -v b="$(awk '{print $2}' "$work/$1" | median)" 'BEGIN {print a + b}'; }
echo "cores: $(nproc); runs: $runs; display: $DISPLAY; $(grep -ho 'renderer .*' "$work/log" || echo 'renderer ?')"
report bare
report game
bs=$(startup bare); gs=$(startup game)
br=$(awk '{print $3}' "$work/bare" | median); gr=$(awk '{print $3}' "$work/game" | median)
font=$(fc-match -f '%{file}' 'Noto Sans' 2>/dev/null || true)
fontkb=0
[[ -n "$font" && -f "$font" ]] && fontkb=$(( $(stat -c %s "$font") / 1024 ))
awk -v bs="$bs" -v gs="$gs" -v br="$br" -v gr="$gr" -v f="$fontkb" 'BEGIN {
  printf "start-up ratio %.2f (goal <= 1.5); peak memory ratio %.2f, %.2f against bare + the font file in use (%d KiB) (goal <= 1.5)\n",
    gs / bs, gr / br, gr / (br + f), f }'

if ! command -v xdotool >/dev/null; then
  echo "xdotool missing: no CPU figures"
  exit 0
fi
# cpu_ticks PID: user + system clock ticks so far
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
"$game" --data-dir "$work/data2" --log "$work/log2" &
pid=$!
sleep 2
wid=$(xdotool search --sync --pid "$pid" --name Duovex | head -1)
xdotool mousemove --window "$wid" 270 480 click 1
sleep 0.5
hz=$(getconf CLK_TCK)
c0=$(cpu_ticks "$pid"); t0=$(date +%s%N)
for ((i = 0; i < 20; i++)); do xdotool key --window "$wid" space; sleep 0.5; done
c1=$(cpu_ticks "$pid"); t1=$(date +%s%N)
xdotool windowunmap "$wid"
sleep 1
c2=$(cpu_ticks "$pid"); t2=$(date +%s%N)
sleep 10
c3=$(cpu_ticks "$pid"); t3=$(date +%s%N)
kill -TERM "$pid"; wait "$pid" || true
awk -v a="$((c1 - c0))" -v at="$((t1 - t0))" -v b="$((c3 - c2))" -v bt="$((t3 - t2))" -v hz="$hz" 'BEGIN {
  play = a / hz / (at / 1e9); idle = b / hz / (bt / 1e9)
  printf "playing: %.1f%% of a core, %.2f ms CPU per frame at 60 frames per second\n", play * 100, play * 1000 / 60
  printf "minimised: %.2f%% of a core\n", idle * 100 }'
grep -h '关卡\|renderer' "$work/log2" | head -3
