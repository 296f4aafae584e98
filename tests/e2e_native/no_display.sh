#!/usr/bin/env bash
# Started where no display is reachable, as over ssh without X forwarding:
# one line on standard error naming the display and SDL's reason, exit code
# 1, and none of the exe's Windows texts. Once with DISPLAY unset, once with
# DISPLAY naming a display no server listens on.
#
#   no_display.sh PROGRAM MESSAGE_TEXT
program=${1:?usage: no_display.sh PROGRAM MESSAGE_TEXT}
message_text=${2:?usage: no_display.sh PROGRAM MESSAGE_TEXT}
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

while IFS='|' read -r display id; do
  # The text names the display, where one is set, then SDL's reason.
  if [ -z "$display" ]; then
    settings=(-u DISPLAY)
    expected="quorrelin: $("$message_text" "$id" "x11 not available")"
  else
    display=${display//\{n\}/$n}
    settings=(DISPLAY="$display")
    expected="quorrelin: $("$message_text" "$id" "$display" "x11 not available")"
  fi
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
|NoDisplaySet
:{n}|DisplayUnreachable
CASES

[ $failed -eq 0 ] && echo "PASS"
exit $failed
