#!/usr/bin/env bash
# Without background.bmp: the reader's box ("BMP Unit"), then the loader's
# ("Loading Textures"), each dismissed with Return, then exit code 1, and no
# frame was drawn.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
e2e_start_program without-picture

must session_wait_window "^BMP Unit$"
first=$SESSION_WINDOW
if [ -n "$(session_find_windows "^Loading Textures$")" ]; then
  session_fail "the second box is up before the first was dismissed"
fi
must session_window_shot "$first" "$E2E_KEEP/first-box.png"
must session_dismiss_box "$first"

must session_wait_window "^Loading Textures$"
second=$SESSION_WINDOW
must session_window_shot "$second" "$E2E_KEEP/second-box.png"
# The demo's window exists, but no frame has been counted: a title set by a
# tick while a box was up can only say 0.
demo=$(session_find_windows "^$QUORRELIN_TITLE" | head -n 1)
if [ -n "$demo" ]; then
  title=$(session_title "$demo")
  echo "demo window title: $title"
  case "$title" in
    "$QUORRELIN_TITLE" | "$QUORRELIN_TITLE   [0 FPS]") ;;
    *) session_fail "frames were drawn: '$title'" ;;
  esac
fi
must session_dismiss_box "$second"

must session_wait_exit
must session_expect_status 1
echo "PASS"
