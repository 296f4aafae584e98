#!/usr/bin/env bash
# Builds Quorrelin and runs it. On Linux it runs the native program when it can
# be built, else (or with --wine) the Windows exe under Wine. With no display,
# it starts a virtual one, lets the demo run a few seconds, saves a screenshot
# and says where, then ends the demo with Escape.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
mode=${1:-}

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
"${program[@]}" </dev/null >"$repo/out/demo.log" 2>&1 &
pid=$!
window=
for _ in $(seq 1 100); do
  window=$(xdotool search --name "^Quorrelin by Orbelund" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "the demo's window did not appear; its output is in out/demo.log" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
fi
sleep 4
import -window root "$shot"
echo "== title after a few seconds: $(xdotool getwindowname "$window")"
xdotool key --window "$window" Escape 2>/dev/null || true
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "== screenshot saved: $shot"
