#!/usr/bin/env bash
# Escape ends the program with exit code 0, after several seconds of running,
# with nothing on standard error: no message and no sanitizer report. Other
# keys do nothing.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_running
window=$E2E_WINDOW
session_until 5 session_ended && session_fail "the program ended by itself"
xdotool key --window "$window" space a Return F1 Up 2>/dev/null
# A frame is drawn only when no event waits: a new picture after the keys
# means they have all been handled.
must session_client_shot "$window" "$E2E_WORK/after-keys-1.png"
must session_wait_new_picture "$window" "$E2E_WORK/after-keys-1.png" "$E2E_WORK/after-keys-2.png"
session_running || session_fail "the program ended on another key"
e2e_escape_ends "$window"
[ -s "$E2E_WORK/program.err" ] && session_fail "something was written to standard error"
echo "PASS"
