#!/usr/bin/env bash
# Writes the level table assets/levels.tsv with the generator (seeded, so the same seed gives the same
# table), verifies it in the game, and plots it.
# Usage: tools/gen_levels.sh [SEED] [BUILD_DIR]   (defaults: the generator's seed, build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${2:-build/default}
duovex="$build/src/app/duovex"
[ -x "$duovex" ] || { echo "no $duovex: build first (cmake --build --preset default)" >&2; exit 2; }
seed_args=()
[ -n "${1:-}" ] && seed_args=(--seed "$1")
"$duovex" levels generate --out assets/levels.tsv --jobs 2 "${seed_args[@]}"
"$duovex" levels report --svg "$build/levels_report.svg" --tsv "$build/levels_report.tsv"
