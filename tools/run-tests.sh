#!/usr/bin/env bash
# Builds and runs the tests, stage by stage, in this order (none named: all):
#   native    the native build's tests (AddressSanitizer and UBSan), style included
#   package   the native .deb from the release build, Debian's checkers, the unpacked program
#   fuzz      a minute of fuzzing: the BMP reader, the native picture path
#   windows   the Windows build's tests and end-to-end checks under Wine on a virtual display
#   web       the web page in headless Chromium and Firefox
#   release   the release built twice, elsewhere and later, compared byte for byte
# First it installs what the chosen stages need (tools/setup.sh).
#
#   tools/run-tests.sh [native] [package] [fuzz] [windows] [web] [release]
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
all_stages=(native package fuzz windows web release)
usage="usage: tools/run-tests.sh [STAGE ...], stages: ${all_stages[*]} (none: all)"

chosen=()
for stage in "$@"; do
  case " ${all_stages[*]} " in
    *" $stage "*) chosen+=("$stage") ;;
    *)
      case $stage in
        -h | --help) echo "$usage"; exit 0 ;;
        *) echo "$usage" >&2; exit 2 ;;
      esac
      ;;
  esac
done
# Each chosen stage once, in the order above, whatever order they were named in.
stages=()
for stage in "${all_stages[@]}"; do
  case " ${chosen[*]:-${all_stages[*]}} " in *" $stage "*) stages+=("$stage") ;; esac
done
# QUORRELIN_JOBS limits the builds' and the tests' parallel jobs (default:
# the number of cores); the scripts it calls take it too.
jobs=${QUORRELIN_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QUORRELIN_JOBS=$jobs

echo "== installing what is missing for: ${stages[*]}"
if [ $# -eq 0 ]; then
  bash tools/setup.sh || exit 1
else
  bash tools/setup.sh "${stages[@]}" || exit 1
fi

stage_native() {
  bash tools/build.sh native || return 1
  echo "== native tests"
  (cd build/native && ctest -j "$jobs" --output-on-failure)
}

stage_package() {
  echo "== the native package: the .deb from the release build, Debian's checkers, the unpacked program"
  # Only what the package holds and what its check runs.
  bash tools/build.sh release --target deb_contents frame_check message_text || return 1
  (cd build/release && bash ../../tests/package/check_package.sh .)
}

stage_fuzz() {
  # The reader alone, then the native program's whole picture path, which
  # runs the reader too: each a fixed stretch of fuzzing from a fixed seed
  # (about 30 s each here), the same inputs on every run, so that the stage
  # fails on a change of the code and never on the luck of the draw. Longer
  # and random runs: tools/fuzz-bmp.sh and tools/fuzz-picture.sh.
  echo "== fuzzing the BMP reader, then the native picture path, each a fixed stretch from seed 1"
  local status=0
  QUORRELIN_FUZZ_RUNS=300000 bash tools/fuzz-bmp.sh 30 || status=1
  QUORRELIN_FUZZ_RUNS=12000 bash tools/fuzz-picture.sh 30 || status=1
  return "$status"
}

stage_windows() {
  # Built outside the tests' Wine session: the build lists each program's
  # tests in a prefix of its own (tools/wine-run.sh), and the tests start
  # in a fresh session.
  bash tools/build.sh windows || return 1
  echo "== Windows tests, under Wine"
  (
    # shellcheck source=tools/wine-session.sh
    source tools/wine-session.sh
    cd build/windows && ctest -j "$jobs" --output-on-failure
  )
}

stage_web() {
  echo "== web page tests"
  bash tools/web-tests.sh
}

stage_release() {
  echo "== the release built twice, elsewhere and later: the same bytes"
  bash tests/release/reproducible.sh
}

failed=()
for stage in "${stages[@]}"; do
  start=$SECONDS
  if "stage_$stage"; then
    echo "== stage $stage passed ($((SECONDS - start)) s)"
  else
    echo "== stage $stage FAILED ($((SECONDS - start)) s)"
    failed+=("$stage")
  fi
done

if [ ${#failed[@]} -eq 0 ]; then
  echo "== all tests passed: ${stages[*]}"
  exit 0
fi
echo "== some tests FAILED, in: ${failed[*]}"
exit 1
