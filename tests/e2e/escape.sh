#!/usr/bin/env bash
# Escape ends the demo with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
e2e_start_program
window=$(e2e_wait_window "^$E2E_TITLE")
echo "title: $(e2e_wait_frame_rate "$window")"
e2e_press_until_exit "$window" Escape
e2e_wait_exit
e2e_expect_status 0
echo "PASS"
