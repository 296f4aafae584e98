# shellcheck shell=bash
# Runs one libFuzzer target of the fuzz preset for a given time and prints
# executions, coverage and findings; sourced by tools/fuzz-bmp.sh and
# tools/fuzz-picture.sh, from the repository's top folder.
#
#   fuzz_target TARGET SECONDS JOBS "OPTIONS..." SEED-FOLDER...
# OPTIONS are libFuzzer's, beyond the time, the timeout, the memory limit and
# where findings go. Returns 1 when something was found, 2 when the build
# failed.
fuzz_target() {
  local target=$1 seconds=$2 jobs=$3 extra=$4
  shift 4
  local build=build/fuzz
  mkdir -p build
  echo "== building the fuzz target $target in $build"
  bash tools/build.sh fuzz >"$build.build.log" 2>&1 || { cat "$build.build.log" >&2; return 2; }
  local fuzzer=$build/fuzz/$target
  # The corpus grows from run to run; findings land beside it.
  local corpus=$build/fuzz/corpus-$target artifacts=$build/fuzz/findings-$target
  # A replay (QUORRELIN_FUZZ_RUNS, below) starts from the seeds alone.
  if [ -n "${QUORRELIN_FUZZ_RUNS:-}" ]; then
    corpus=$build/fuzz/replay-corpus-$target
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$artifacts"
  local before log=$build/fuzz/last-run-$target.log marker=$build/fuzz/run-started-$target
  before=$(find "$artifacts" -type f | wc -l)
  touch "$marker"

  # QUORRELIN_FUZZ_RUNS (with QUORRELIN_FUZZ_SEED, default 1) replays one
  # fixed stretch of fuzzing instead of a stretch of time: the same inputs on
  # every machine and every run, so that a verdict is the code's and not the
  # luck of the draw. The time is then a bound only.
  local span=(-max_total_time="$seconds")
  if [ -n "${QUORRELIN_FUZZ_RUNS:-}" ]; then
    span=(-runs="$QUORRELIN_FUZZ_RUNS" -seed="${QUORRELIN_FUZZ_SEED:-1}" -max_total_time=$((seconds * 10)))
    echo "== fuzzing $target for $QUORRELIN_FUZZ_RUNS runs from seed ${QUORRELIN_FUZZ_SEED:-1} with $jobs job(s), seeds: $*"
  else
    echo "== fuzzing $target for $seconds s with $jobs job(s), seeds: $*"
  fi
  local options=("${span[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$artifacts/")
  # shellcheck disable=SC2206 # the options are words
  options+=($extra)
  if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs" -ignore_crashes=0)
  fi
  "$fuzzer" "${options[@]}" "$corpus" "$@" >"$log" 2>&1
  local status=$?

  # Plain runs end on "DONE" and the final stats, fork mode on its job lines.
  local executions coverage after found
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
  if [ "$found" -gt 0 ] || grep -qE 'ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|INVARIANT BROKEN|runtime error|==[0-9]+== ERROR' "$log"; then
    # Each input found, by its path, then the first one run again alone with
    # the slow unwinder, whose stack goes on through the system's libraries
    # (built without frame pointers, where the fuzzing's fast one stops).
    local input first=""
    while IFS= read -r input; do
      echo "found: $input"
      first=${first:-$input}
    done < <(find "$artifacts" -type f -newer "$marker" | sort)
    grep -E 'Test unit written to' "$log" | sort -u
    local again=""
    if [ -n "$first" ]; then
      # shellcheck disable=SC2086 # the options are words
      again=$(ASAN_OPTIONS=fast_unwind_on_malloc=0:fast_unwind_on_fatal=0 \
        "$fuzzer" -timeout=10 -rss_limit_mb=2048 $extra "$first" 2>&1 |
        grep -E -A40 -m1 'ERROR:|INVARIANT BROKEN|runtime error' | grep -vE '^(MS:|Base64:|0x)')
    fi
    if [ -n "$again" ]; then
      echo "== $first, run again alone:"
      echo "$again"
    else
      # Not found again alone (it depends on what ran before it): the run's own.
      echo "== as the run found it:"
      grep -E -B1 -A40 -m1 'ERROR:|INVARIANT BROKEN|runtime error' "$log"
    fi
    echo "(the whole log: $log)"
    return 1
  fi
  if [ $status -ne 0 ]; then
    echo "the fuzzer ended with status $status; see $log" >&2
    tail -20 "$log" >&2
    return 1
  fi
  return 0
}
