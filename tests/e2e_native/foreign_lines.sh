#!/usr/bin/env bash
# What the display's libraries would write on their own reaches standard
# error only inside one line of the program's, naming the real reason: an X
# server that asks for authorisation the user's XAUTHORITY lacks (libxcb's
# "Authorization required, ..."), a Wayland display without XDG_RUNTIME_DIR
# (libwayland's "error: XDG_RUNTIME_DIR is invalid ..."), and a display that
# goes away while the program's box is open (Xlib's "X connection to ...
# broken"). Each ends with exit code 1.
#
#   foreign_lines.sh PROGRAM BACKGROUND MESSAGE_TEXT
source "$(dirname "$0")/e2e_lib.sh" "$@"
message_text=${3:?usage: foreign_lines.sh PROGRAM BACKGROUND MESSAGE_TEXT}

# expect_only LINE: standard error is that line alone.
expect_only() {
  [ "$(cat "$E2E_WORK/program.err")" = "$1" ] ||
    session_fail "standard error was '$(cat "$E2E_WORK/program.err")', expected '$1'"
}
run_refused() {
  (cd "$E2E_WORK" && exec "$@" </dev/null >"$E2E_WORK/program.out" 2>"$E2E_WORK/program.err")
  status=$?
  [ $status -eq 1 ] || session_fail "exit code $status, expected 1"
}

echo "-- a display that wants a cookie the user does not have"
# The server takes every cookie of its file, whatever display it names.
cookies=$E2E_WORK/cookies
xauth -q -f "$cookies" add :0 . "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')" 2>/dev/null
must session_start_display 150 -auth "$cookies" -screen 0 1280x1024x24
run_refused env -u WAYLAND_DISPLAY XAUTHORITY=/dev/null "$E2E_PROGRAM" "$E2E_BACKGROUND"
expect_only "quorrelin: $("$message_text" DisplayUnreachable "$DISPLAY" \
  "x11 not available; Authorization required, but no authorization protocol specified")"

echo "-- a Wayland display without XDG_RUNTIME_DIR"
run_refused env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-quorrelin-test \
  "$E2E_PROGRAM" "$E2E_BACKGROUND"
expect_only "quorrelin: $("$message_text" WaylandDisplayUnreachable wayland-quorrelin-test \
  "x11,wayland not available; error: XDG_RUNTIME_DIR is invalid or not set in the environment.")"

echo "-- the display goes away while a box is open"
e2e_start_display
e2e_start_program with-picture "$E2E_WORK/nosuch.bmp"
must session_wait_window "^Quorrelin$"
kill "$SESSION_XVFB_PID"
must session_wait_exit 10
must session_expect_status 1
expect_only "quorrelin: $("$message_text" FileAndText "$E2E_WORK/nosuch.bmp" "No such file or directory")
quorrelin: $("$message_text" DisplayConnectionLost "$DISPLAY")"
echo "PASS"
