#!/usr/bin/env bash
# A tap of Escape, its press and release sent with no pause between them
# (xdotool key --delay 0), ends the program with exit code 0: both may be
# handled before the next frame, which must still see the press. Ten starts,
# ten taps, ten ends.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
for run in 1 2 3 4 5 6 7 8 9 10; do
  e2e_start_program
  e2e_wait_running
  session_tap_ends "$E2E_WINDOW" Escape || session_fail "run $run: $SESSION_ERROR"
  e2e_expect_no_sanitizer_report
done
e2e_keep_output
echo "PASS"
