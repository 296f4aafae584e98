#!/usr/bin/env bash
# A processor fault (here a segmentation fault signalled from outside) ends
# the program with the fatal report on standard error, named by the
# program, and exit code 4, without a box: the report comes from the signal
# handler.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_running
kill -SEGV "$SESSION_PID"
must session_wait_exit
e2e_keep_output
must session_expect_status 4
grep -q -x -E 'quorrelin: RunError #216 at [0-9A-F]{8,}' "$E2E_WORK/program.err" ||
  session_fail "no RunError line"
echo "PASS"
