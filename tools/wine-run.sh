#!/usr/bin/env bash
# Runs one Windows test program under Wine for CMake and ctest: the tests,
# and the listing of each program's tests as it is built (googletest's
# discovery), so that ctest lists them without Wine.
#
# Inside a Wine session (tools/wine-session.sh) it runs in the session's
# prefix. Outside one (the build, which tools/run-tests.sh makes before the
# session) it runs in a prefix of the build's own, build/<preset>/wine-prefix,
# made on first use and kept: never in ~/.wine.
#
# Under load, Wine 8's own process sometimes dies of SIGSEGV (status 139) as
# the program exits, after it has printed its result; that is Wine's fault,
# not the program's, so such a run is tried again, at most twice, and said
# so. Any other status, including every Windows exception inside the
# program, counts as it is.
#
#   tools/wine-run.sh PROGRAM.exe [arguments ...]
if [ -z "${WINEPREFIX:-}" ]; then
  # shellcheck source=tools/lib/session.sh
  source "$(dirname "$0")/lib/session.sh"
  build=$(cd "$(dirname "$1")" && pwd)
  while [ "$build" != / ] && [ ! -e "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
  if [ "$build" = / ]; then
    echo "wine-run.sh: $1 is in no build folder and no Wine session is running" >&2
    exit 2
  fi
  session_wine_environment "$build/wine-prefix"
  # The builds of several programs at once share one prefix, made once.
  flock "$build/wine-prefix.lock" \
    sh -c '[ -e "$WINEPREFIX/system.reg" ] || wineboot -i </dev/null >/dev/null 2>&1' ||
    { echo "wine-run.sh: wineboot could not set up $WINEPREFIX" >&2; exit 1; }
fi

attempt=1
while :; do
  wine "$@"
  status=$?
  if [ $status -ne 139 ] || [ $attempt -ge 3 ]; then
    exit $status
  fi
  echo "(wine itself died of SIGSEGV; running again, attempt $((attempt + 1)) of 3)" >&2
  attempt=$((attempt + 1))
done
