#!/usr/bin/env bash
# Without background.bmp: the reader's box, then "Unable to load
# background.bmp" captioned "Loading Textures", then exit code 1 before any
# frame. Each box is dismissed with Return, as a user would.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program without-picture

must session_wait_window "^BMP Unit$"
box=$SESSION_WINDOW
must session_window_shot "$box" "$E2E_KEEP/bmp-unit-box.png"
must session_dismiss_box "$box"
must session_wait_window "^Loading Textures$"
box=$SESSION_WINDOW
must session_window_shot "$box" "$E2E_KEEP/loading-textures-box.png"
# No frame yet: the title has never changed.
must session_wait_window "^$QUORRELIN_TITLE"
[ "$(session_title "$SESSION_WINDOW")" = "$QUORRELIN_TITLE" ] || session_fail "the title changed"
must session_dismiss_box "$box"
must session_wait_exit
e2e_keep_output
must session_expect_status 1
expected=$(printf 'BMP Unit: Error opening "background.bmp\nLoading Textures: Unable to load background.bmp')
[ "$(cat "$E2E_WORK/program.err")" = "$expected" ] || session_fail "the messages were not as expected"
echo "PASS"
