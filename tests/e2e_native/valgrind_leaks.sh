#!/usr/bin/env bash
# The native program (a build without sanitizers) under valgrind's memcheck
# for several seconds of frames, then Escape: no memory error and no leak of
# our own at exit. The libraries' own are in valgrind.supp with reasons.
# Mesa's plain software driver (softpipe) stands in for llvmpipe, whose
# code generator would take minutes under valgrind.
source "$(dirname "$0")/e2e_lib.sh" "$@"
export GALLIUM_DRIVER=softpipe
rm -f "$E2E_KEEP"/valgrind.*.log
# shellcheck disable=SC2034 # read by e2e_lib.sh
E2E_RUNNER="valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect
    --show-leak-kinds=definite,indirect --keep-debuginfo=yes --num-callers=40
    --suppressions=$(dirname "$0")/valgrind.supp --log-file=$E2E_KEEP/valgrind.%p.log"
e2e_start_display
e2e_start_program
program_pid=$SESSION_PID

# Frames are drawn once the title shows a frame rate; then a few seconds more.
e2e_wait_running 180
window=$E2E_WINDOW
session_until 5 session_ended && session_fail "the program ended by itself"
echo "title: $(session_title "$window")"
session_hold_key "$window" Escape 20
must session_wait_exit 120
e2e_keep_output
# The program's own log (children that it forks write logs of their own).
grep -E "ERROR SUMMARY|definitely lost|indirectly lost" "$E2E_KEEP/valgrind.$program_pid.log"
must session_expect_status 0
echo "PASS"
