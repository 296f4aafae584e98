#!/usr/bin/env bash
# Builds Quorrelin and runs it. On Linux it runs the native program when it can
# be built, else (or with --wine) the Windows exe under Wine. With no display,
# it starts a virtual one, lets the demo run a few seconds, saves a screenshot
# of its window and says where, then ends the demo with Escape.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
mode=${1:-}
# --web: the page, served on 127.0.0.1 (tools/serve-web.sh).
if [ "$mode" = --web ]; then exec bash tools/serve-web.sh; fi

echo "== installing what is missing"
bash tools/setup.sh

program=()
if [ "$mode" != "--wine" ]; then
  bash tools/build.sh release --target quorrelin background || true
  if [ -x build/release/bin/quorrelin ]; then
    rundir=$repo/build/release/bin
    program=(./quorrelin)
  fi
fi
if [ ${#program[@]} -eq 0 ]; then
  bash tools/build.sh windows --target quorrelin background
  rundir=$repo/build/windows/bin
  program=(wine quorrelin.exe)
fi

source tools/lib/session.sh
headless=
if [ -z "${DISPLAY:-}" ]; then headless=1; fi
if [ "${program[0]}" = wine ]; then
  # Wine's own display and server, stopped again when this script ends.
  source tools/wine-session.sh
elif [ -n "$headless" ]; then
  # No Wine needed: only a virtual display.
  source tools/wine-session.sh --display-only
fi

cd "$rundir"
if [ -z "$headless" ]; then
  echo "== running ${program[*]} in $rundir (Escape or the close box ends it)"
  exec "${program[@]}"
fi

shot=$repo/out/quorrelin-screenshot.png
mkdir -p "$repo/out"
echo "== no display here: running the demo on the virtual display $DISPLAY for a few seconds"
session_start_program "$rundir" "$repo/out/demo" "${program[@]}"
session_wait_running 60 ||
  session_fail "$SESSION_ERROR; the demo's output is in out/demo.out and out/demo.err"
window=$SESSION_WINDOW
# Two frame-rate reports: the shape has tumbled for a while.
# shellcheck disable=SC2034 # read inside the eval below
first=$SESSION_TITLE
session_until 5 eval '[ "$(session_title "$window")" != "$first" ]' || true
# The demo's window alone, not the whole virtual screen.
must session_window_shot "$window" "$shot"
echo "== title after a few seconds: $(session_title "$window")"
must session_press_until_exit "$window" Escape
session_wait_exit 10 || true
echo "== screenshot saved: $shot"
