#!/usr/bin/env bash
# The close box (the window manager's WM_DELETE_WINDOW) and Alt+F4 both end
# the program with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
close_request=$3
e2e_start_display

e2e_start_program
e2e_wait_running
"$close_request" "$E2E_WINDOW" || session_fail "could not send the close request"
must session_wait_exit
must session_expect_status 0
e2e_expect_no_sanitizer_report

e2e_start_program
e2e_wait_running
xdotool key --window "$E2E_WINDOW" alt+F4 2>/dev/null
must session_wait_exit
e2e_keep_output
must session_expect_status 0
e2e_expect_no_sanitizer_report
echo "PASS"
