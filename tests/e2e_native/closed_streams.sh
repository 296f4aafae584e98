#!/usr/bin/env bash
# Started with standard error closed, or all three standard streams (as a
# launcher may start it), the program still runs: the X connection does not
# take fd 2, so what Mesa's loader writes there (LIBGL_DEBUG=verbose asks it
# to) goes nowhere instead of into the connection. It draws frames, and
# Escape ends it with exit code 0.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
cp "$E2E_BACKGROUND" "$E2E_WORK/background.bmp"
: >"$E2E_WORK/program.err"

for closed in error all; do
  echo "-- standard $closed closed"
  if [ $closed = error ]; then
    (cd "$E2E_WORK" && exec setsid env LIBGL_DEBUG=verbose "$E2E_PROGRAM" \
      </dev/null >"$E2E_WORK/program.out" 2>&-) &
  else
    (cd "$E2E_WORK" && exec setsid env LIBGL_DEBUG=verbose "$E2E_PROGRAM" <&- >&- 2>&-) &
  fi
  SESSION_PID=$!
  session_on_exit "session_kill_group $SESSION_PID"
  e2e_wait_running
  e2e_escape_ends "$E2E_WINDOW"
done
echo "PASS"
