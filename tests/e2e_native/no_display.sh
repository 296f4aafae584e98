#!/usr/bin/env bash
# Started where no display is reachable, as over ssh without X forwarding:
# one line on standard error naming the display and SDL's reason, exit code
# 1, and none of the exe's Windows texts. Once with DISPLAY unset, once with
# DISPLAY naming a display no server listens on.
#
#   no_display.sh PROGRAM
program=${1:?usage: no_display.sh PROGRAM}
source "$(dirname "$0")/../../tools/lib/session.sh"
work=$(mktemp -d)
session_on_exit "rm -rf '$work'"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A display number nobody answers, held so that no server takes it meanwhile
# (among this checkout's, from QUORRELIN_DISPLAY).
must session_hold_free_display 150
n=$SESSION_FREE_DISPLAY
echo "-- :$n answers no one"

while IFS='|' read -r display expected; do
  if [ -z "$display" ]; then
    settings=(-u DISPLAY)
  else
    settings=(DISPLAY="${display//\{n\}/$n}")
  fi
  expected=${expected//\{n\}/$n}
  (cd "$work" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" "$program" \
    </dev/null >"$work/out" 2>"$work/err")
  status=$?
  [ $status -eq 1 ] || fail "${settings[*]}: exit code $status, expected 1"
  [ "$(cat "$work/err")" = "$expected" ] ||
    fail "${settings[*]}: standard error was '$(cat "$work/err")', expected '$expected'"
  if grep -q -i -E "window class|pixel format|rendering context|DC and RC|!" "$work/err"; then
    fail "${settings[*]}: a Windows text"
  fi
done <<'CASES'
|quorrelin: No display is reachable: DISPLAY is not set (SDL: x11 not available)
:{n}|quorrelin: Cannot reach the display ":{n}" named by DISPLAY (SDL: x11 not available)
CASES

[ $failed -eq 0 ] && echo "PASS"
exit $failed
