#!/usr/bin/env bash
# Without background.bmp: the reader's box ("BMP Unit"), then the loader's
# ("Loading Textures"), each dismissed with Return, then exit code 1, and no
# frame was drawn.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
e2e_start_program without-picture

first=$(e2e_wait_window "^BMP Unit$")
if xdotool search --name "^Loading Textures$" >/dev/null 2>&1; then
    e2e_fail "the second box is up before the first was dismissed"
fi
import -window root "$E2E_KEEP/first-box.png"
e2e_dismiss_box "$first"

second=$(e2e_wait_window "^Loading Textures$")
import -window root "$E2E_KEEP/second-box.png"
# The demo's window exists, but no frame has been counted: a title set by a
# tick while a box was up can only say 0.
demo=$(xdotool search --name "^$E2E_TITLE" | head -n 1)
if [ -n "$demo" ]; then
    title=$(xdotool getwindowname "$demo")
    echo "demo window title: $title"
    case "$title" in
        "$E2E_TITLE" | "$E2E_TITLE   [0 FPS]") ;;
        *) e2e_fail "frames were drawn: '$title'" ;;
    esac
fi
e2e_dismiss_box "$second"

e2e_wait_exit
e2e_expect_status 1
echo "PASS"
