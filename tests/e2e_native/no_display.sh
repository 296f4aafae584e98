#!/usr/bin/env bash
# Started where no display is reachable, as over ssh without X forwarding:
# one line on standard error naming the display and SDL's reason, exit code
# 1, and none of the exe's Windows texts. Once with DISPLAY unset, once with
# DISPLAY naming a display no server listens on.
#
#   no_display.sh PROGRAM
program=${1:?usage: no_display.sh PROGRAM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A display number with neither a socket nor a lock: nobody listens there.
n=500
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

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
