#!/usr/bin/env bash
# The window: 800 x 600 on the screen, titled "Quorrelin by
# Orbelund" until the first one-second tick, then the frame rate.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

must session_wait_window "^$QUORRELIN_TITLE"
window=$SESSION_WINDOW
title=$(session_title "$window")
[ "$title" = "$QUORRELIN_TITLE" ] || session_fail "first title '$title'"

eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || session_fail "window is ${WIDTH}x$HEIGHT"
# Placed where SDL puts a window of no position of its own (the middle, with
# no window manager to place it), and wholly on the screen.
read -r screenWidth screenHeight <<<"$(xwininfo -root | sed -n -E 's/^ *(Width|Height): ([0-9]+)$/\2/p' | tr '\n' ' ')"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screenWidth" ] &&
  [ $((Y + HEIGHT)) -le "$screenHeight" ] ||
  session_fail "window is at $X,$Y, not wholly on the $screenWidth x $screenHeight screen"

# Until the first tick the title stays as it was; then it shows the frame rate.
not_plain() {
  title=$(session_title "$window")
  [ "$title" != "$QUORRELIN_TITLE" ]
}
must session_until 60 not_plain
[[ $title =~ $QUORRELIN_FPS_TITLE ]] || session_fail "unexpected title '$title'"
# From then on every title shows it, tick after tick.
for _ in $(seq 1 10); do
  sleep 0.25
  title=$(session_title "$window")
  [[ $title =~ $QUORRELIN_FPS_TITLE ]] || session_fail "title '$title' after the first tick"
done
echo "title: $title"

e2e_escape_ends "$window"
echo "PASS"
