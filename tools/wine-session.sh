# Sourced by the scripts that run Windows programs: starts a virtual display
# (unless one is given) and a persistent Wine server in a fresh prefix, and
# stops both again when the calling script exits, also on failure, so that no
# process is left holding the caller's output open.
#
#   source tools/wine-session.sh     then: wine program.exe ...
#   source tools/wine-session.sh --display-only     only the virtual display
# Honours QUORRELIN_DISPLAY (a display number to use for Xvfb) and
# QUORRELIN_WINEPREFIX (a prefix to reuse instead of a fresh one).

quorrelin_session_stop() {
  if [ -n "${QUORRELIN_WINE_STARTED:-}" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "${QUORRELIN_XVFB_PID:-}" ]; then
    kill "$QUORRELIN_XVFB_PID" >/dev/null 2>&1 || true
    wait "$QUORRELIN_XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "${QUORRELIN_FRESH_PREFIX:-}" ]; then
    rm -rf "$QUORRELIN_FRESH_PREFIX"
  fi
}
trap quorrelin_session_stop EXIT

# A display of our own: the first free number from QUORRELIN_DISPLAY (or 90) up.
quorrelin_start_xvfb() {
  local n=${QUORRELIN_DISPLAY:-90}
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  QUORRELIN_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

if [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ] || [ -n "${QUORRELIN_DISPLAY:-}" ]; then
  quorrelin_start_xvfb
fi

if [ "${1:-}" = "--display-only" ]; then
  return 0
fi

if [ -n "${QUORRELIN_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$QUORRELIN_WINEPREFIX
else
  QUORRELIN_FRESH_PREFIX=$(mktemp -d /tmp/quorrelin-wine.XXXXXX)
  export WINEPREFIX=$QUORRELIN_FRESH_PREFIX
fi
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: they would ask questions and need a network.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wineserver -p </dev/null >/dev/null 2>&1
QUORRELIN_WINE_STARTED=1
wineboot -i </dev/null >/dev/null 2>&1 || true
