#!/usr/bin/env bash
# Escape ends the program with exit code 0, after several seconds of running,
# with nothing on standard error: no message and no sanitizer report.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_window "^$E2E_TITLE"
window=$E2E_WINDOW
sleep 5
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended by itself"
# Other keys do nothing.
xdotool key --window "$window" space a Return F1 Up 2>/dev/null
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended on another key"
e2e_hold_escape "$window"
e2e_wait_exit
e2e_keep_output
e2e_expect_status 0
e2e_expect_no_sanitizer_report
[ -s "$E2E_WORK/stderr" ] && e2e_fail "something was written to standard error"
echo "PASS"
