#!/usr/bin/env bash
# What the user sees: within a few seconds the frame rate in the title, and
# the picture through the tumbling silhouette, on black, inside the central
# square only; two screenshots a moment apart show it moved.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
check=$3
e2e_start_program

window=$(e2e_wait_window "^$E2E_TITLE")
title=$(e2e_wait_frame_rate "$window")
echo "title: $title"
sleep 1
e2e_client_shot "$window" "$E2E_KEEP/frame-1.png"
sleep 0.4
e2e_client_shot "$window" "$E2E_KEEP/frame-2.png"

convert "$E2E_BACKGROUND" -depth 8 "ppm:$E2E_WORK/picture.ppm"
for n in 1 2; do
    convert "$E2E_KEEP/frame-$n.png" -depth 8 "ppm:$E2E_WORK/frame-$n.ppm"
done
echo "-- first screenshot"
"$check" "$E2E_WORK/frame-1.ppm" "$E2E_WORK/picture.ppm" || e2e_fail "first screenshot"
echo "-- second screenshot, and the change"
"$check" "$E2E_WORK/frame-2.ppm" "$E2E_WORK/picture.ppm" "$E2E_WORK/frame-1.ppm" ||
    e2e_fail "second screenshot"

e2e_press_until_exit "$window" Escape
e2e_wait_exit
e2e_expect_status 0
echo "PASS"
