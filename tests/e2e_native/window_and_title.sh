#!/usr/bin/env bash
# The window: 800 x 600 at the top-left corner, titled "Quorrelin by
# Orbelund" until the first one-second tick, then the frame rate.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_window "^$E2E_TITLE"
window=$E2E_WINDOW
title=$(xdotool getwindowname "$window")
[ "$title" = "$E2E_TITLE" ] || e2e_fail "first title '$title'"

eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || e2e_fail "window is ${WIDTH}x$HEIGHT"
[ "$X" = 0 ] && [ "$Y" = 0 ] || e2e_fail "window is at $X,$Y"

# The first tick comes a second after the window opened.
fps_title() {
    [[ "$1" =~ ^"$E2E_TITLE   ["([0-9]+)" FPS]"$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]
}
for _ in $(seq 1 120); do
    title=$(xdotool getwindowname "$window")
    fps_title "$title" && break
    [ "$title" = "$E2E_TITLE" ] || e2e_fail "unexpected title '$title'"
    sleep 0.25
done
fps_title "$title" || e2e_fail "the frame rate never showed in the title"
# From then on every title shows it, tick after tick.
for _ in $(seq 1 10); do
    sleep 0.25
    title=$(xdotool getwindowname "$window")
    fps_title "$title" || e2e_fail "title '$title' after the first tick"
done
echo "title: $title"

e2e_hold_escape "$window"
e2e_wait_exit
e2e_keep_output
e2e_expect_status 0
e2e_expect_no_sanitizer_report
echo "PASS"
