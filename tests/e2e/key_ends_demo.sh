#!/usr/bin/env bash
# A key (Escape, or alt+F4) pressed in the running demo's window ends it with
# exit code 0.
#
#   key_ends_demo.sh EXE BACKGROUND KEY
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
key=$3
e2e_start_program
e2e_wait_running
e2e_key_ends "$E2E_WINDOW" "$key"
echo "PASS"
