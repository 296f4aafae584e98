#!/usr/bin/env bash
# A command line the program refuses, started as a desktop's menu or a file
# manager starts it (standard error into a file nobody reads), shows its
# refusal in a box as well as on standard error, and ends with exit code 2
# once the box is answered. At a terminal the lines alone: it ends at once.
#
#   usage_box.sh PROGRAM BACKGROUND MESSAGE_TEXT
source "$(dirname "$0")/e2e_lib.sh" "$@"
message_text=${3:?usage: usage_box.sh PROGRAM BACKGROUND MESSAGE_TEXT}
e2e_start_display

for row in "--no-such-option|$("$message_text" UnknownOption --no-such-option)" \
  "a.bmp|$("$message_text" SecondPicture b.bmp)"; do
  argument=${row%%|*}
  expected="quorrelin: ${row#*|}
$("$message_text" TryHelp)"
  echo "-- $argument, from a menu"
  if [ "$argument" = a.bmp ]; then
    e2e_start_program with-picture a.bmp b.bmp
  else
    e2e_start_program with-picture "$argument"
  fi
  must session_wait_window "^Quorrelin$"
  box=$SESSION_WINDOW
  must session_window_shot "$box" "$E2E_KEEP/usage-box.png"
  e2e_expect_no_demo_window
  must session_dismiss_box "$box"
  must session_wait_exit 10
  must session_expect_status 2
  [ "$(cat "$E2E_WORK/program.err")" = "$expected" ] ||
    session_fail "standard error was '$(cat "$E2E_WORK/program.err")'"
done

echo "-- at a terminal"
# script gives the program a terminal of its own; a box would hold it.
(cd "$E2E_WORK" && exec setsid script -q -e -c "$(printf '%q --no-such-option' "$E2E_PROGRAM")" \
  "$E2E_WORK/typescript" </dev/null >"$E2E_WORK/program.out" 2>"$E2E_WORK/program.err") &
SESSION_PID=$!
session_on_exit "session_kill_group $SESSION_PID"
must session_wait_exit 10
must session_expect_status 2
grep -q -F "quorrelin: $("$message_text" UnknownOption --no-such-option)" "$E2E_WORK/typescript" ||
  session_fail "the refusal is not on the terminal"
echo "PASS"
