#!/usr/bin/env bash
# What the user sees: within a few seconds the frame rate in the title, and
# the picture through the tumbling silhouette, on black, inside the central
# square only; a later screenshot shows it moved.
#
#   screenshot.sh EXE BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/picture_check.sh"
check=$3
e2e_start_program

e2e_wait_running
window=$E2E_WINDOW
must session_client_shot "$window" "$E2E_KEEP/frame-1.png"
# The second once the silhouette has moved over a good many pixels.
must session_wait_new_picture "$window" "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png" 2000
check_screenshots "$check" "$E2E_BACKGROUND" "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png" "$E2E_WORK"

e2e_key_ends "$window" Escape
echo "PASS"
