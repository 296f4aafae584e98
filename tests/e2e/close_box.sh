#!/usr/bin/env bash
# A click on the caption's close box ends the demo with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
e2e_start_program
window=$(e2e_wait_window "^$E2E_TITLE")
echo "title: $(e2e_wait_frame_rate "$window")"
# The close box is the caption's rightmost button; the window spans the
# 800 pixels from the screen's left edge.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "120x30+$((X + WIDTH - 120))+$Y" +repage "$E2E_KEEP/caption-buttons.png"
xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) sleep 0.2 click 1
e2e_wait_exit
e2e_expect_status 0
echo "PASS"
