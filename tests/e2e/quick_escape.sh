#!/usr/bin/env bash
# A tap of Escape, its press and release sent with no pause between them
# (xdotool key --delay 0), ends the exe with exit code 0: both messages may
# be handled before the next frame, which must still see the press. Ten
# starts, ten taps, ten ends.
#
#   quick_escape.sh EXE BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
for run in 1 2 3 4 5 6 7 8 9 10; do
  e2e_start_program
  e2e_wait_running
  session_tap_ends "$E2E_WINDOW" Escape || session_fail "run $run: $SESSION_ERROR"
done
echo "PASS"
