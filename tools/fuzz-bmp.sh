#!/usr/bin/env bash
# Fuzzes the BMP reader with libFuzzer (AddressSanitizer + UBSan) for a given
# time, seeded with the BMP suite in tests/data/bmpsuite and our own small
# seeds, and prints executions, coverage and findings. Exit status 1 when
# something was found.
#
#   tools/fuzz-bmp.sh [seconds=60] [parallel jobs=1]
# The fuzz preset builds in build/fuzz.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
seconds=${1:-60}
jobs=${2:-1}
build=build/fuzz

suite=tests/data/bmpsuite

mkdir -p build
echo "== building the fuzz target in $build"
bash tools/build.sh fuzz >"$build.build.log" 2>&1 || { cat "$build.build.log" >&2; exit 2; }
fuzzer=$build/fuzz/bmp_reader_fuzz

# The corpus grows from run to run; findings land beside it.
corpus=$build/fuzz/corpus
artifacts=$build/fuzz/findings
mkdir -p "$corpus" "$artifacts"
seeds=(fuzz/seeds "$suite"/b "$suite"/g "$suite"/q "$suite"/x)
before=$(find "$artifacts" -type f | wc -l)
log=$build/fuzz/last-run.log

echo "== fuzzing for $seconds s with $jobs job(s), seeds: ${seeds[*]}"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
if [ "$jobs" -gt 1 ]; then
  options+=(-fork="$jobs" -ignore_crashes=0)
fi
"$fuzzer" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1
status=$?

# Plain runs end on "DONE" and the final stats, fork mode on its job lines.
executions=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
if [ -z "$executions" ]; then
  executions=$(grep -oE '^#[0-9]+' "$log" | tr -d '#' | sort -n | tail -1)
fi
coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
after=$(find "$artifacts" -type f | wc -l)
found=$((after - before))

echo "executions: ${executions:-0}"
echo "coverage:   ${coverage:-none reported} (edges, features)"
echo "corpus:     $(find "$corpus" -type f | wc -l) inputs"
echo "findings:   $found new (in $artifacts)"
if [ "$found" -gt 0 ] || grep -qE 'ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|INVARIANT BROKEN|runtime error' "$log"; then
  grep -E -A12 'ERROR:|INVARIANT BROKEN|runtime error' "$log" | head -60
  exit 1
fi
if [ $status -ne 0 ]; then
  echo "the fuzzer ended with status $status; see $log" >&2
  tail -20 "$log" >&2
  exit 1
fi
exit 0
