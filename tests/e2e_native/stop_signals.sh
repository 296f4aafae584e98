#!/usr/bin/env bash
# SIGINT and SIGTERM end the program at once, with a box open (SDL shows it
# from a child process) or while it draws: within two seconds no process of
# it remains and its windows are gone, and the exit status is the shells'
# 128 + the signal's number. As they were inherited: at their default action
# as above; blocked, unblocked and the same; ignored, still ignored (the
# other signal then ends it).
#
#   stop_signals.sh PROGRAM BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display

# The program was started with setsid: its processes are its session's.
# Those that have ended but wait for init to reap them (Z) hold nothing.
alive() { ps -o pid=,stat=,args= -s "$1" | awk '$2 !~ /^Z/'; }
none_left() { [ -z "$(alive "$1")" ]; }

# stopped SIGNAL STATUS WINDOW: the program ended by SIGNAL as expected.
stopped() {
  local signal=$1 status=$2 window=$3 pid=$SESSION_PID
  kill "-$signal" "$pid"
  must session_wait_exit 2
  must session_expect_status "$status"
  session_until 2 none_left "$pid" || session_fail "SIG$signal: processes of it remain: $(alive "$pid")"
  session_until 2 session_window_gone "$window" || session_fail "SIG$signal: its window is still there"
}

# The program with both signals at their default action, whatever the
# harness left them at.
E2E_RUNNER="env --default-signal=INT,TERM"
for row in INT:130 TERM:143; do
  signal=${row%:*}
  echo "-- SIG$signal with a box open"
  e2e_start_program with-picture "$E2E_WORK/nosuch.bmp"
  must session_wait_window "^Quorrelin$"
  box=$SESSION_WINDOW
  # The box is a process of its own beside the program.
  [ "$(alive "$SESSION_PID" | wc -l)" -ge 2 ] || session_fail "no process of the box's own"
  stopped "$signal" "${row#*:}" "$box"

  echo "-- SIG$signal while drawing"
  e2e_start_program with-picture
  e2e_wait_running
  stopped "$signal" "${row#*:}" "$E2E_WINDOW"
done

# Inherited: how the program was started | the signals sent, in order | the
# exit status, which tells which of them ended it.
while IFS='|' read -r runner signals status; do
  echo "-- started with $runner: $signals"
  # shellcheck disable=SC2034 # read by e2e_start_program
  E2E_RUNNER="env --default-signal=INT,TERM $runner"
  e2e_start_program with-picture
  e2e_wait_running
  # The kernel drops an ignored signal as it is sent, so the next one finds
  # the program still there.
  for signal in ${signals% *}; do
    kill "-$signal" "$SESSION_PID"
  done
  stopped "${signals##* }" "$status" "$E2E_WINDOW"
done <<'CASES'
--block-signal=INT,TERM|INT|130
--block-signal=INT,TERM|TERM|143
--ignore-signal=INT|INT TERM|143
--ignore-signal=TERM|TERM INT|130
CASES
echo "PASS"
