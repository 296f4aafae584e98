#!/usr/bin/env bash
# Builds Quorrelin and runs it: on Linux the native program, with --wine the
# Windows exe under Wine, with --web the page (tools/serve-web.sh). Each
# installs only what it needs (tools/setup.sh demo, demo-wine, demo-web).
# With no display, it starts a virtual one, lets the demo run a few seconds,
# saves a screenshot of its window and says where, then ends the demo with
# Escape. A build that fails ends it with the build's error.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
mode=${1:-}
case $mode in
  "" | --wine) ;;
  # The page, served on 127.0.0.1.
  --web) exec bash tools/serve-web.sh ;;
  *)
    echo "usage: bash tools/run-demo.sh [--wine | --web]" >&2
    exit 2
    ;;
esac

if [ "$mode" = --wine ]; then
  echo "== installing what the exe under Wine needs"
  bash tools/setup.sh demo-wine
  bash tools/build.sh windows --target quorrelin background
  rundir=$repo/build/windows/bin
  program=(wine quorrelin.exe)
else
  echo "== installing what the native demo needs"
  bash tools/setup.sh demo
  if ! bash tools/build.sh demo --target quorrelin background; then
    echo "run-demo.sh: the native build failed; its error is above." >&2
    echo "run-demo.sh: 'bash tools/run-demo.sh --wine' builds the Windows exe and runs it under Wine instead." >&2
    exit 1
  fi
  rundir=$repo/build/demo/bin
  program=(./quorrelin)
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
# shellcheck disable=SC2034 # read by the eval below
first=$SESSION_TITLE
session_until 5 eval '[ "$(session_title "$window")" != "$first" ]' || true
# The demo's window alone, not the whole virtual screen.
must session_window_shot "$window" "$shot"
echo "== title after a few seconds: $(session_title "$window")"
must session_press_until_exit "$window" Escape
session_wait_exit 10 || true
echo "== screenshot saved: $shot"
