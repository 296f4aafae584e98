#!/usr/bin/env bash
# A click on the caption's close box ends the demo with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
e2e_start_program
e2e_wait_running
window=$E2E_WINDOW
# The close box is the caption's rightmost button, in the frame that Wine
# draws itself.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window "$window" -crop "120x30+$((WIDTH - 120))+0" +repage "$E2E_KEEP/caption-buttons.png"
xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
must session_wait_exit
must session_expect_status 0
echo "PASS"
