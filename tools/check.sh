#!/usr/bin/env bash
# Builds one preset and then runs its tests: the inner loop in one command,
# so that a build that failed cannot leave the previous test programs to
# pass in its place. A failed build ends it non-zero before any test runs.
#
#   tools/check.sh [PRESET=native] [ctest arguments ...]
#   tools/check.sh native -R DrawSceneCalls
#   tools/check.sh native -L style
#   tools/check.sh web [FILE.test.js ...] [--browser chromium|firefox] [--test-name-pattern=...]
# The web preset has no ctest tests: its tests are the page's, in a browser
# (tests/web). check.sh web builds the page, then runs those files (all when
# none is named) against the page as built now, in Chromium unless
# --browser (or QUORRELIN_BROWSER) says firefox; tools/web-tests.sh does it.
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

if [ "$preset" = web ]; then
  browser=${QUORRELIN_BROWSER:-chromium}
  web_arguments=()
  while [ $# -gt 0 ]; do
    case $1 in
      --browser) [ $# -ge 2 ] || { echo "check.sh web: --browser needs chromium or firefox" >&2; exit 2; }; browser=$2; shift ;;
      --browser=*) browser=${1#--browser=} ;;
      *) web_arguments+=("$1") ;;
    esac
    shift
  done
  case $browser in
    chromium | firefox) ;;
    *) echo "check.sh web: --browser is chromium or firefox, not '$browser'" >&2; exit 2 ;;
  esac
  # web-tests.sh builds the page first and ends non-zero, before any test,
  # when the build fails.
  QUORRELIN_JOBS=$jobs QUORRELIN_WEB_BROWSERS=$browser exec bash tools/web-tests.sh "${web_arguments[@]}"
fi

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
