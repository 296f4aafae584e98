#!/usr/bin/env bash
# Builds one preset and then runs its tests: the inner loop in one command,
# so that a build that failed cannot leave the previous test programs to
# pass in its place. A failed build ends it non-zero before any test runs.
#
#   tools/check.sh [PRESET=native] [ctest arguments ...]
#   tools/check.sh native -R DrawSceneCalls
#   tools/check.sh native -L style
# A first argument that starts with "-" goes to ctest, with the native
# preset; the windows preset's tests run in a Wine session of their own
# (tools/wine-session.sh). QUORRELIN_JOBS limits the build's and the tests' parallel jobs
# (default: the number of cores).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
preset=native
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  preset=$1
  shift
fi
jobs=${QUORRELIN_JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! QUORRELIN_JOBS=$jobs bash tools/build.sh "$preset"; then
  echo "== the $preset build FAILED: no test was run" >&2
  exit 1
fi
echo "== $preset tests"
if [ "$preset" = windows ]; then
  # The Windows tests run under Wine, on a virtual display.
  # shellcheck source=tools/wine-session.sh
  source tools/wine-session.sh
fi
ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure "$@"
