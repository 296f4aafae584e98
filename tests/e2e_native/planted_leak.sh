#!/usr/bin/env bash
# The leak check still sees leaks of ours: a sanitized program with the
# native program's suppressions, on the X display and the OpenGL driver
# whose own leaks those suppressions hide, plants one block of 4242 bytes.
# LeakSanitizer must report that block, naming the function that made it,
# and no other.
#
#   planted_leak.sh PLANTED_LEAK_PROGRAM
source "$(dirname "$0")/e2e_lib.sh" "$1" /dev/null
# Function names in the report, by the release's own llvm-symbolizer (llvm).
ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer) ||
  session_fail "no llvm-symbolizer"
export ASAN_SYMBOLIZER_PATH
e2e_start_display
e2e_start_program as-installed
must session_wait_exit 60
e2e_keep_output
err=$E2E_WORK/program.err
# LeakSanitizer's exit code under AddressSanitizer.
must session_expect_status 1
grep -q -x "Direct leak of 4242 byte(s) in 1 object(s) allocated from:" "$err" ||
  session_fail "no report of the planted block"
grep -q "in (anonymous namespace)::PlantedLeakOfOurs() .*planted_leak.cpp" "$err" ||
  session_fail "the report does not name the function that leaked"
grep -q -x "SUMMARY: AddressSanitizer: 4242 byte(s) leaked in 1 allocation(s)." "$err" ||
  session_fail "other leaks were reported besides the planted one"
echo "PASS"
