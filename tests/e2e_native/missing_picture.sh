#!/usr/bin/env bash
# Without background.bmp: the reader's box, then "Unable to load
# background.bmp" captioned "Loading Textures", then exit code 1 before any
# frame. Each box is dismissed with Return, as a user would.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program without-picture

e2e_wait_window "^BMP Unit$"
box=$E2E_WINDOW
e2e_screenshot "$box" "$E2E_KEEP/bmp-unit-box.png"
xdotool key --window "$box" Return 2>/dev/null
e2e_wait_window "^Loading Textures$"
box=$E2E_WINDOW
e2e_screenshot "$box" "$E2E_KEEP/loading-textures-box.png"
# No frame yet: the title has never changed.
e2e_wait_window "^$E2E_TITLE"
[ "$(xdotool getwindowname "$E2E_WINDOW")" = "$E2E_TITLE" ] || e2e_fail "the title changed"
xdotool key --window "$box" Return 2>/dev/null
e2e_wait_exit
e2e_keep_output
e2e_expect_status 1
expected=$(printf 'BMP Unit: Error opening "background.bmp\nLoading Textures: Unable to load background.bmp')
[ "$(cat "$E2E_WORK/stderr")" = "$expected" ] || e2e_fail "the messages were not as expected"
echo "PASS"
