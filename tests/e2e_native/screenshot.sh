#!/usr/bin/env bash
# What the user sees: the background picture through the tumbling
# silhouette, on black, inside the central square only, upright and in true
# colours; a later screenshot shows it moved. The same check as the exe's
# under Wine (tests/e2e/frame_check.cpp).
#
#   screenshot.sh PROGRAM BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
check=$3
e2e_start_display
e2e_start_program

e2e_wait_running
window=$E2E_WINDOW
must session_client_shot "$window" "$E2E_KEEP/frame-1.png"
# The second once the silhouette has moved over a good many pixels.
must session_wait_new_picture "$window" "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png" 2000
check_screenshots "$check" "$E2E_BACKGROUND" "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png" "$E2E_WORK"

e2e_escape_ends "$window"
echo "PASS"
