#!/usr/bin/env bash
# Times "duovex levels verify" over the whole level table: every level solved, replayed in the game and
# checked for fairness. The goal is all 1200 levels in under 30 s on 2 cores.
# Usage: tools/time_verify.sh [BUILD_DIR] [JOBS]   (defaults: build/default, 2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
jobs=${2:-2}
goal=30
duovex="$build/src/app/duovex"
[ -x "$duovex" ] || { echo "no $duovex: build first (cmake --build --preset default)" >&2; exit 2; }

start=$(date +%s%N)
status=0
"$duovex" levels verify --jobs "$jobs" || status=$?
end=$(date +%s%N)
ms=$(( (end - start) / 1000000 ))
printf 'levels verify: %d.%03d s wall clock, --jobs %s on %s available cores (goal: under %d s on 2)\n' \
  $((ms / 1000)) $((ms % 1000)) "$jobs" "$(nproc)" "$goal"
if [ "$ms" -gt $((goal * 1000)) ]; then echo "over the goal of ${goal} s"; fi
exit $status
