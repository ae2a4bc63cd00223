#!/usr/bin/env bash
# Times a long headless run of the built game (default 200000 frames, a tap every 45 frames, so levels are
# cleared, failed and rebuilt all along) and prints frames per second and the speed-up over real time
# (60 frames per second). Usage: tools/headless_speed.sh [FRAMES] [BUILD_DIR]
set -euo pipefail

frames="${1:-200000}"
build_dir="${2:-build/default}"
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$root/$build_dir/src/app/duovex"
if [[ ! -x "$binary" ]]; then
  echo "headless_speed: no built duovex at $binary (build first: cmake --build --preset default)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

{
  echo "0 play"
  for ((f = 30; f < frames; f += 45)); do echo "$f tap"; done
} >"$work/script.txt"

start=$(date +%s.%N)
"$binary" --headless --data-dir "$work/data" --frames "$frames" --script "$work/script.txt" \
  --log "$work/log.txt" --state-out "$work/state.json"
end=$(date +%s.%N)

taps=$(grep -c tap "$work/script.txt")
starts=$(grep -c '关卡开始' "$work/log.txt" || true)
reached=$(sed -n 's/.*"level": \([0-9]*\).*/\1/p' "$work/state.json")
awk -v f="$frames" -v s="$start" -v e="$end" -v t="$taps" -v b="$starts" -v l="$reached" -v c="$(nproc)" 'BEGIN {
  secs = e - s
  fps = f / secs
  printf "frames %d, taps %d, boards played %d, highest level %d\n", f, t, b, l
  printf "wall time %.3f s on %d cores: %.0f frames/s, %.0fx real time (goal >= 2000x)\n", secs, c, fps, fps / 60
}'
