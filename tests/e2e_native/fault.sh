#!/usr/bin/env bash
# A processor fault (here a segmentation fault signalled from outside) ends
# the program with the fatal report on standard error and exit code 4,
# without a box: the report comes from the signal handler.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_window "^$E2E_TITLE"
sleep 1.5
kill -SEGV "$E2E_PID"
e2e_wait_exit
e2e_keep_output
e2e_expect_status 4
grep -q -E $'^Error!: \r$' "$E2E_WORK/stderr" || e2e_fail "no report captioned Error!"
grep -q -E $'^RunError #216 at [0-9A-F]{8,}\r$' "$E2E_WORK/stderr" || e2e_fail "no RunError line"
echo "PASS"
