#!/usr/bin/env bash
# When the GL or the display refuses, one line of the program's and exit
# code 1, never Xlib's dump nor Mesa's own "libGL error:" lines: a GL driver
# that cannot be loaded (as under a memory limit; here a Gallium driver that
# does not exist, which Mesa 22 and Mesa 25 alike fail to load, where Mesa 25
# no longer looks for its drivers in LIBGL_DRIVERS_PATH), after which Mesa
# falls back to indirect GLX, which Xvfb refuses (BadValue), and indirect
# GLX asked for; the refusal's box
# ("Error") first. Mesa's lines asked for with LIBGL_DEBUG=verbose while
# the demo opens: each prefixed. A display that goes away while the demo
# runs: its line.
#
#   display_refusals.sh PROGRAM BACKGROUND MESSAGE_TEXT
source "$(dirname "$0")/e2e_lib.sh" "$@"
message_text=${3:?usage: display_refusals.sh PROGRAM BACKGROUND MESSAGE_TEXT}
e2e_start_display

expected="^quorrelin: Unable to create an OpenGL context \(SDL: Could not create GL context: BadValue"
for setting in GALLIUM_DRIVER=no-such-driver LIBGL_ALWAYS_INDIRECT=1; do
  echo "-- $setting"
  # shellcheck disable=SC2034 # read by e2e_start_program
  E2E_RUNNER="env $setting"
  e2e_start_program with-picture
  must session_wait_window "^Error$"
  must session_dismiss_box "$SESSION_WINDOW"
  must session_wait_exit 10
  e2e_keep_output
  must session_expect_status 1
  cat "$E2E_WORK/program.err"
  [ "$(wc -l <"$E2E_WORK/program.err")" -eq 1 ] || session_fail "not one line on standard error"
  grep -q -E "$expected" "$E2E_WORK/program.err" || session_fail "not the context's refusal"
  # Mesa's warnings (of a driver it then does without) are quiet as shipped.
  ! grep -q MESA-LOADER "$E2E_WORK/program.err" || session_fail "Mesa's warnings were not quiet"
done

echo "-- LIBGL_DEBUG=verbose: Mesa's lines as the user asked, each as the program's"
# shellcheck disable=SC2034 # read by e2e_start_program
E2E_RUNNER="env LIBGL_DEBUG=verbose"
e2e_start_program with-picture
e2e_wait_running
e2e_escape_ends "$E2E_WINDOW"
grep -q "^quorrelin: libGL: " "$E2E_WORK/program.err" || session_fail "no line of Mesa's"
! grep -v "^quorrelin: " "$E2E_WORK/program.err" || session_fail "a line without the prefix"

echo "-- the display goes away"
# shellcheck disable=SC2034 # read by e2e_start_program
E2E_RUNNER=
e2e_start_program with-picture
e2e_wait_running
kill "$SESSION_XVFB_PID"
must session_wait_exit 10
must session_expect_status 1
[ "$(cat "$E2E_WORK/program.err")" = "quorrelin: $("$message_text" DisplayConnectionLost "$DISPLAY")" ] ||
  session_fail "standard error was '$(cat "$E2E_WORK/program.err")'"
echo "PASS"
