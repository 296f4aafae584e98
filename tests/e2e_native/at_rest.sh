#!/usr/bin/env bash
# At rest while nothing of it shows: covered whole by another window (on a
# bare display), then minimised (under openbox), the program says "[paused]"
# in its title and uses no measurable processor time (under 1 % of a core:
# its CPU time, user and system, of all its threads, read from /proc over 5
# seconds once the title says so); shown again, it draws again. Five seconds,
# not fewer: going to rest costs a clock tick or two of its own (the last
# events of the minimise), which over 2 seconds alone came to 1 %.
#
#   at_rest.sh PROGRAM BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$@"
must session_start_display 150 -screen 0 1024x768x24
command -v openbox >/dev/null || session_fail "no openbox (install openbox)"
command -v xmessage >/dev/null || session_fail "no xmessage (install x11-utils)"
e2e_start_program with-picture
e2e_wait_running
window=$E2E_WINDOW
paused="^$QUORRELIN_TITLE   \\[paused\\]\$"

# Clock ticks of the process's threads, user and system.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$SESSION_PID/stat"; }
# at_rest WHAT: the title says paused, and over 5 s the program takes less
# than 1 % of a core.
span=5
at_rest() {
  must session_wait_title "$window" "$paused" 20
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks)
  sleep "$span"
  after=$(cpu_ticks)
  echo "$1: $((after - before)) of $((span * hz)) clock ticks in $span s"
  [ $((100 * (after - before))) -lt $((span * hz)) ] ||
    session_fail "$1: $((after - before)) clock ticks of CPU in $span s, 1 % of a core or more"
}

echo "-- covered whole"
xmessage -geometry 1024x768+0+0 "over the demo" </dev/null >/dev/null 2>&1 &
cover=$!
session_on_exit "session_stop_pid $cover"
at_rest covered
session_stop_pid "$cover"
must session_wait_frames "$window" 20

echo "-- minimised"
openbox --sm-disable </dev/null >/dev/null 2>&1 &
session_on_exit "session_stop_pid $!"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
session_until 20 wm_ready || session_fail "the window manager did not start"
xdotool windowminimize "$window"
at_rest minimised
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
must session_wait_frames "$window" 20

e2e_escape_ends "$window"
echo "PASS"
