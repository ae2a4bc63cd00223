#!/usr/bin/env bash
# Runs every libFuzzer target of the "asan" preset's build for SECONDS each (default 60) on a copy of its seed corpus
# in fuzz/corpus/<name>, JOBS targets at a time (default 2). Fails when any target finds a crash, a leak, a
# sanitizer report or an input slower than 10 s; the input that did it is kept under build/asan/findings.
#   tools/run_fuzzers.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-2}
bin=build/asan/fuzz
findings=${FUZZ_FINDINGS:-build/asan/findings}
mkdir -p "$findings"
targets=("$bin"/fuzz_*)
[ -x "${targets[0]}" ] || { echo "run_fuzzers: no targets in $bin; run "./run.sh fuzz" first" >&2; exit 2; }

run_one() {
  local target=$1 name work log
  name=${target##*/fuzz_}
  work=$(mktemp -d)
  log="$findings/$name.log"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  if "$target" -max_total_time="$seconds" -timeout=10 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$work" >"$log" 2>&1; then
    echo "fuzz $name: nothing found in ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') runs, $(ls "$work" | wc -l) inputs in the corpus)"
    rm -rf "$work"
  else
    echo "fuzz $name: FOUND a problem; see $log" >&2
    grep -m5 -E 'ERROR|runtime error|SUMMARY' "$log" >&2 || true
    rm -rf "$work"
    return 1
  fi
}
export -f run_one
export seconds findings
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
