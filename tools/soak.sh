#!/usr/bin/env bash
# The autoplay soak: 10,000 boards (or BOARDS) in one process; prints resident memory at each tenth of the run
# and the frames' game-logic times, and fails when memory grows by more than 1 MiB after the 10% mark or a
# frame takes over 16 ms. A measurement, not a test: run it on a quiet machine.
#   tools/soak.sh [BOARDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target bench_soak >/dev/null
exec build/default/bench/bench_soak "${1:-10000}"
