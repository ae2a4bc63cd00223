#!/usr/bin/env bash
# The game's whole performance table in one run, each measure against its yardstick, as medians of
# interleaved runs on pinned cores:
#
#   tools/perf_table.sh [BUILD_DIR]          (default build/default; build first, benchmarks included)
#
# Environment: CORES (default 0-3: the cores the runs are pinned to; verify and generation use the first two),
# RUNS (start-up runs of each program, default 11), SKIP_GENERATE=1 (leave out the generation of the level
# table, which takes minutes), SDL_AUDIODRIVER (default dummy).
#
# Rows:
#   launch to first presented frame   game vs the bare SDL2 program (bench/bare_sdl), "--version" load + first
#                                     frame; and, for scale, vs the bare program drawing one blended triangle
#                                     (bare_sdl --shape: its first drawing compiles a shader, as any drawing must)
#   last frame to exit                --frames 1 runs: wall time less the start-up
#   peak memory                       maximum resident set of those runs (/usr/bin/time); and the peak of the
#                                     long runs below (VmHWM, sound open, board drawn, the frame counter loaded)
#   CPU on the board at 60 fps        play started, no taps, 10 s; vs the bare loop clearing and presenting
#   CPU minimised                     window unmapped, 10 s; vs the bare loop unmapped (it waits for events)
#   heap calls per drawn frame        every presented frame after the first 60 (LD_PRELOAD counter): median,
#                                     99th percentile and most; taps twice a second play shots and outcomes
#   heap calls per frame of play      headless, bench_game_frames: every frame of play (shots included), and
#                                     the outcome and rebuild of a level apart
#   CPU with the bot playing          the window at 540x960 with --autoplay, music and sound off, against the
#                                     bare loop: medians of 3 interleaved 5 s samples, each after 2 s; the late
#                                     frames of those runs (--frame-stats); and tools/drawn_frame_cpu.py's
#                                     figure (CPU per frame from runs of two lengths, its own virtual display)
#   the drawn frame at 390x844        bench_drawn_frame: calls, batches, triangles, pixels covered and blended
#                                     (as screens) of the menu, a quiet board, a board mid-outcome, level 1199
#   headless autoplay, 1200 levels    speed-up over real time; vs a scripted run without the solver
#   levels verify, 2 cores            wall time
#   levels generate, 2 threads        wall time, and whether the table equals assets/levels.tsv byte for byte
#
# Needs a display (without one the script runs itself again under xvfb-run), xdotool and GNU time.
set -euo pipefail

if [[ -z "${DISPLAY:-}" && -z "${PERF_TABLE_INNER:-}" ]]; then
  export PERF_TABLE_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/default}"
cores="${CORES:-0-3}"
runs="${RUNS:-11}"
game="$build/src/app/duovex"
bare="$build/bench/bare_sdl"
preload="$build/bench/libframe_allocations.so"
frames_bench="$build/bench/bench_game_frames"
drawn_bench="$build/bench/bench_drawn_frame"
for exe in "$game" "$bare" "$preload" "$frames_bench" "$drawn_bench"; do
  [[ -e "$exe" ]] || { echo "missing $exe: build first (cmake --build --preset default)" >&2; exit 2; }
done
for tool in xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "perf_table: $tool is missing (apt-get install xdotool time)" >&2; exit 2; }
done
# The first two cores of the set, for the two-core rows.
two_cores=$(taskset -c "$cores" bash -c 'taskset -cp $$' | sed 's/.*: //' | awk -F, '{
  n = 0; for (i = 1; i <= NF && n < 2; i++) { split($i, r, "-"); hi = (r[2] == "" ? r[1] : r[2]);
  for (c = r[1]; c <= hi && n < 2; c++) { out = out (n ? "," : "") c; n++ } } print out }')
one_core=${two_cores%%,*}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
pin() { taskset -c "$cores" "$@"; }

median() { sort -g | awk '{a[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# --- start-up, exit and memory: interleaved runs of each program presenting one frame -------------------
# once NAME COMMAND...: appends "wall_ms first_ms rss_kb" to $work/NAME and the --version time to NAME.load
once() {
  local name="$1"; shift
  local t0 t1 first rss
  rm -f "$work/log"
  t0=$(date +%s%N)
  pin /usr/bin/time -v -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  t1=$(date +%s%N)
  first=$(cat "$work/err" "$work/log" 2>/dev/null | grep -o "first frame presented after [0-9]*" | tail -1 | awk '{print $NF}' || true)
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  echo "$(((t1 - t0) / 1000000)) ${first:-nan} $rss" >>"$work/$name"
  t0=$(date +%s%N)
  pin "$1" --version >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "$(((t1 - t0) / 100000))" | awk '{print $1 / 10}' >>"$work/$name.load"
}
"$bare" >/dev/null 2>&1 || true  # warm the file caches for both
"$game" --frames 1 --data-dir "$work/data" --log "$work/log" || true
for ((i = 0; i < runs; i++)); do
  once bare "$bare"
  once shape "$bare" --shape
  once game "$game" --frames 1 --data-dir "$work/data" --log "$work/log"
done
col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
startup() { awk -v a="$(median <"$work/$1.load")" -v b="$(col "$1" 2)" 'BEGIN {print a + b}'; }
exit_after() { awk -v s="$(startup "$1")" -v w="$(col "$1" 1)" 'BEGIN {print w - s}'; }
bs=$(startup bare); gs=$(startup game); ss=$(startup shape)
be=$(exit_after bare); ge=$(exit_after game)
br=$(col bare 3); gr=$(col game 3); sr=$(col shape 3)

# --- CPU on the board, playing and minimised; heap calls per drawn frame -----------------------------------
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# sample PID SECONDS: percent of a core over the next SECONDS
sample() {
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$1"); t0=$(date +%s%N)
  sleep "$2"
  c1=$(cpu_ticks "$1"); t1=$(date +%s%N)
  awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v hz="$hz" 'BEGIN {printf "%.2f", 100 * c / hz / (t / 1e9)}'
}
FRAME_ALLOCATIONS_OUT="$work/bare.frames" LD_PRELOAD="$preload" taskset -c "$cores" "$bare" --frames 100000000 2>/dev/null &
pid=$!
# Looked up once the program has settled: SDL may make and drop a window of its own at start.
xdotool search --sync --pid "$pid" --name bare >/dev/null
sleep 2
wid=$(xdotool search --pid "$pid" --name bare | tail -1)
bare_board=$(sample "$pid" 10)
xdotool windowunmap "$wid"; sleep 1
bare_min=$(sample "$pid" 10)
bare_hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"; wait "$pid" || true

FRAME_ALLOCATIONS_OUT="$work/game.frames" LD_PRELOAD="$preload" taskset -c "$cores" "$game" --data-dir "$work/data2" \
  --log "$work/log2" &
pid=$!
xdotool search --sync --pid "$pid" --name Duovex >/dev/null
sleep 2
wid=$(xdotool search --pid "$pid" --name Duovex | tail -1)
# The menu's Start button, low in the middle (the middle of the window is the menu's own board, which does
# not start play).
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT * 85 / 100)) click 1
sleep 1
game_board=$(sample "$pid" 10)
c0=$(cpu_ticks "$pid"); t0=$(date +%s%N)
for ((i = 0; i < 20; i++)); do xdotool key --window "$wid" space; sleep 0.5; done
c1=$(cpu_ticks "$pid"); t1=$(date +%s%N)
game_play=$(awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v hz="$hz" 'BEGIN {printf "%.2f", 100 * c / hz / (t / 1e9)}')
xdotool windowunmap "$wid"; sleep 1
game_min=$(sample "$pid" 10)
game_hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
xdotool windowmap "$wid"; sleep 0.5
t0=$(now_ms)
kill -TERM "$pid"; wait "$pid" || true
term_exit=$(($(now_ms) - t0))
read -r _ _ _ bare_frame_median _ bare_frame_p99 _ bare_frame_max <"$work/bare.frames"
read -r _ game_frames _ game_frame_median _ game_frame_p99 _ game_frame_max <"$work/game.frames"

# --- heap calls per frame of play, headless ----------------------------------------------------------------
pin "$frames_bench" --benchmark_format=json >"$work/frames.json" 2>/dev/null
read -r play_frames play_allocs shot_frames shot_allocs outcome_level < <(python3 -c '
import json, sys
c = json.load(open(sys.argv[1]))["benchmarks"][0]
print(int(c["play_frames"]), round(c["play_allocs_per_frame"] * c["play_frames"]), int(c["shot_frames"]),
      round(c["shot_allocs_per_frame"] * c["shot_frames"]), round(c["outcome_allocs_per_level"]))' "$work/frames.json")

# --- CPU with the bot playing, against the bare loop; late frames; the drawn frame's figures ---------------
# window_sample NAME COMMAND...: starts COMMAND (its window titled NAME), samples 5 s after 2 s, stops it
window_sample() {
  local name="$1"; shift
  taskset -c "$cores" "$@" >/dev/null 2>&1 &
  local pid=$!
  xdotool search --sync --pid "$pid" --name "$name" >/dev/null
  sleep 2
  sample "$pid" 5
  kill -TERM "$pid"; wait "$pid" || true
}
for key in Music sound; do "$game" --data-dir "$work/data5" prefs set "$key" 0 >/dev/null; done
for ((i = 0; i < 3; i++)); do
  window_sample bare "$bare" --frames 100000000 >>"$work/bot.bare"; echo >>"$work/bot.bare"
  rm -rf "$work/data6"; cp -r "$work/data5" "$work/data6"
  window_sample Duovex "$game" --data-dir "$work/data6" --autoplay --log "$work/log6.$i" \
    --frame-stats "$work/frames6.$i" >>"$work/bot.game"
  echo >>"$work/bot.game"
done
bot_bare=$(median <"$work/bot.bare"); bot_game=$(median <"$work/bot.game")
bot_frames=$(cat "$work"/frames6.* | awk '$1 != "frame"' | wc -l)
bot_late=$(cat "$work"/frames6.* | awk '$1 != "frame" && $10 == 1' | wc -l)
pin python3 "$root/tools/drawn_frame_cpu.py" --game "$game" --bare "$bare" >"$work/drawn_cpu.txt" 2>&1 ||
  echo "tools/drawn_frame_cpu.py failed: $(tail -1 "$work/drawn_cpu.txt")" >&2
drawn_cpu=$(awk '/^bare/ {b = $(NF-11)} /^game/ {g = $(NF-11)} /^ratio/ {r = $2} END {printf "%s against %s ms a frame: %s", g, b, r}' "$work/drawn_cpu.txt")
pin "$drawn_bench" --benchmark_format=json >"$work/drawn.json" 2>/dev/null
drawn_rows=$(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print("| the drawn frame at 390x844, %s | %d calls, %d batches, %d triangles | covered %.2f screens, blended %.2f | goal on a quiet board: covered <= 1.3, blended <= 0.25 |"
          % (b["label"], b["calls"], b["batches"], b["triangles"], b["covered_screens"], b["blended_screens"]))' "$work/drawn.json")

# timed FILE COMMAND...: runs COMMAND; FILE gets "wall_s cpu_s" (user + system), for a machine too busy for
# wall time alone to mean much
timed() {
  local out="$1"; shift
  /usr/bin/time -f "%e %U %S" -o "$out.t" "$@"
  awk '{printf "%.2f %.2f", $1, $2 + $3}' "$out.t" >"$out"
}

# --- headless speed --------------------------------------------------------------------------------------
{
  echo "0 play"
  for ((f = 30; f < 200000; f += 45)); do echo "$f tap"; done
} >"$work/script.txt"
speedup() { awk -v f="$1" '{printf "%.0fx (%.0fx of its CPU time)", f / 60 / $1, f / 60 / $2}' "$2"; }
timed "$work/scripted" taskset -c "$one_core" "$game" --headless --data-dir "$work/data3" --frames 200000 \
  --script "$work/script.txt" --log "$work/log3"
scripted=$(speedup 200000 "$work/scripted")
timed "$work/auto" taskset -c "$one_core" "$game" --headless --autoplay --autoplay-levels 1200 \
  --frames 1000000000 --trace --data-dir "$work/data4" --log "$work/log4"
auto_frames=$(tail -1 "$work/log4" | cut -f1)
autoplay=$(speedup "$auto_frames" "$work/auto")

# --- the level tools on two cores --------------------------------------------------------------------------
timed "$work/verify" taskset -c "$two_cores" "$game" levels verify --jobs 2 >"$work/verify.txt" 2>&1 ||
  echo "levels verify failed" >&2
verify=$(awk '{printf "%.2f s (%.2f s of CPU)", $1, $2}' "$work/verify")
generate="skipped"
same="-"
if [[ -z "${SKIP_GENERATE:-}" ]]; then
  timed "$work/generate" taskset -c "$two_cores" "$game" levels generate --jobs 2 --out "$work/levels.tsv" \
    >"$work/generate.txt" 2>&1 || echo "levels generate failed" >&2
  generate=$(awk '{printf "%.0f s (%.0f s of CPU)", $1, $2}' "$work/generate")
  if cmp -s "$work/levels.tsv" "$root/assets/levels.tsv"; then same="same table byte for byte"; else same="table DIFFERS"; fi
fi

# --- the table ---------------------------------------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 == 0) print "-"; else printf "%.2f", a / b}'; }
per_frame() { awk -v p="$1" 'BEGIN {printf "%.2f ms a frame", p * 10 / 60}'; }  # % of a core at 60 fps
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cores: $(nproc) on the machine, pinned to $cores (two-core rows: $two_cores); $runs start-up runs each; $(grep -ho 'renderer .*' "$work/log2" | head -1)"
echo
echo "| Measure | Duovex | Reference | Ratio |"
echo "|---|---|---|---|"
echo "| launch to first presented frame | $gs ms | bare SDL2 program $bs ms | $(ratio "$gs" "$bs") (goal <= 1.1) |"
echo "| the same, against a bare program that also draws one blended triangle | $gs ms | $ss ms | $(ratio "$gs" "$ss") (the first drawing compiles a shader; a clear does not) |"
echo "| last frame to exit (one frame) | $ge ms | bare SDL2 program $be ms | $(awk -v g="$ge" -v b="$be" 'BEGIN {printf "%+.1f ms", g - b}') (goal <= 30 ms); after SIGTERM in play: $term_exit ms |"
awk -v g="$gr" -v b="$br" 'BEGIN {printf "| peak memory (one frame) | %.1f MB | bare SDL2 program %.1f MB | +%.1f MB (goal <= +15) |\n", g / 1024, b / 1024, (g - b) / 1024}'
awk -v g="$gr" -v b="$sr" 'BEGIN {printf "| peak memory (one frame), against the bare program drawing one triangle | %.1f MB | %.1f MB | +%.1f MB |\n", g / 1024, b / 1024, (g - b) / 1024}'
awk -v g="$game_hwm" -v b="$bare_hwm" 'BEGIN {printf "| peak memory (the CPU rows: board, play, minimised) | %.1f MB | bare loop %.1f MB | +%.1f MB |\n", g / 1024, b / 1024, (g - b) / 1024}'
echo "| CPU on the board at 60 fps | ${game_board}% of a core ($(per_frame "$game_board")) | bare loop ${bare_board}% | $(ratio "$game_board" "$bare_board") |"
echo "| CPU playing (a tap every 0.5 s) | ${game_play}% of a core ($(per_frame "$game_play")) | bare loop ${bare_board}% | $(ratio "$game_play" "$bare_board") |"
echo "| CPU minimised | ${game_min}% | bare loop ${bare_min}% | goal < 0.2% |"
echo "| heap calls per drawn frame ($game_frames frames) | median $game_frame_median, p99 $game_frame_p99, most $game_frame_max | bare loop median $bare_frame_median, p99 $bare_frame_p99, most $bare_frame_max | $(ratio "$game_frame_median" "$bare_frame_median") |"
echo "| CPU with the bot playing, 540x960 at 60 fps, music and sound off (medians of 3 interleaved 5 s samples) | ${bot_game}% of a core ($(per_frame "$bot_game")) | bare loop ${bot_bare}% | $(ratio "$bot_game" "$bot_bare") (goal <= 1.5) |"
echo "| the same by tools/drawn_frame_cpu.py | $drawn_cpu | - | goal <= 1.5 |"
echo "| late frames with the bot playing (over 1.5 periods after the frame before) | $bot_late of $bot_frames | - | goal 0 |"
echo "$drawn_rows"
echo "| heap calls in frames of play, headless | $play_allocs in $play_frames frames ($shot_allocs in $shot_frames frames with a shot) | goal 0 | outcome and next board: $outcome_level a level |"
echo "| headless autoplay, 1200 levels | ${autoplay} real time ($auto_frames frames) | scripted run without the solver: ${scripted} | goal >= 5000x |"
echo "| levels verify, 2 cores | $verify | - | goal < 3 s |"
echo "| levels generate, 2 threads | $generate | - | goal < 120 s; $same |"
