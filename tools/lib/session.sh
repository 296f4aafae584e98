# shellcheck shell=bash
# Shared by the test, demo and benchmark scripts: a virtual display and a Wine
# session of our own, programs started and waited for, windows found by name,
# their titles read, message boxes dismissed and single windows photographed.
#
#   source tools/lib/session.sh
#
# Every wait polls a condition until a deadline; none sleeps a fixed time and
# hopes. Functions that can time out return 1 and leave the reason in
# SESSION_ERROR; `must` turns that into "FAIL: <reason>" and exit code 1.
# What is started here is stopped again when the calling script exits, also on
# failure (steps registered with session_on_exit, run latest first).

[ -n "${QUORRELIN_SESSION_LIB:-}" ] && return 0
QUORRELIN_SESSION_LIB=1

QUORRELIN_TITLE="Quorrelin by Orbelund"
# The title once the first one-second tick has counted frames.
QUORRELIN_FPS_TITLE="^$QUORRELIN_TITLE   \\[([1-9][0-9]*) FPS\\]\$"
SESSION_ERROR=

# -- clean-up -------------------------------------------------------------------

_session_cleanups=()
session_on_exit() { _session_cleanups=("$*" "${_session_cleanups[@]}"); }
_session_run_cleanups() {
  local step
  for step in "${_session_cleanups[@]}"; do eval "$step"; done
  _session_cleanups=()
}
trap _session_run_cleanups EXIT
# A signal ends the script through exit, so that the clean-up runs then too.
trap 'exit 130' INT
trap 'exit 143' TERM

# Prints "FAIL: ...", then what there was to see instead (session_saw), and
# whatever the caller's session_fail_hook adds, and ends the script with exit
# code 1.
session_fail() {
  echo "FAIL: $*"
  session_saw
  if declare -F session_fail_hook >/dev/null; then session_fail_hook; fi
  exit 1
}

# What a failed wait saw in place of what it waited for: the display's named
# windows, each with its size and place (the first 40), and the last lines of
# the program's output (session_start_program's log): 20 of standard output,
# 80 of standard error.
session_saw() {
  local windows
  if [ -n "${DISPLAY:-}" ] && windows=$(xwininfo -root -tree 2>/dev/null); then
    echo "--- the windows on $DISPLAY with a name:"
    sed -n -E 's/^ *(0x[0-9a-f]+) ("[^"]*"):.* ([0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+) +[+-][0-9]+[+-][0-9]+$/  \1 \2 \3/p' \
      <<<"$windows" | head -n 40
  fi
  # Standard error's at greater length: a sanitizer's report goes there.
  local stream name lines
  for stream in out err; do
    name=output lines=20
    [ $stream = out ] || name=error lines=80
    if [ -n "${SESSION_LOG:-}" ] && [ -s "$SESSION_LOG.$stream" ]; then
      echo "--- the last lines of the program's standard $name:"
      tail -n $lines "$SESSION_LOG.$stream"
    fi
  done
  return 0
}

# must COMMAND...: runs a session function; its failure ends the script.
must() { "$@" || session_fail "${SESSION_ERROR:-$* failed}"; }

# session_until SECONDS COMMAND...: runs the command every tenth of a second
# until it succeeds (returns 0) or the seconds have passed (returns 1).
session_until() {
  local deadline=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# -- the virtual display --------------------------------------------------------

# session_start_display [first number] [Xvfb options...]
# Starts Xvfb on the first free display number from QUORRELIN_DISPLAY (or the
# given one, or 90) up and exports DISPLAY. Xvfb says on a descriptor of its
# own when it accepts connections; another server taking the number first
# makes it end at once, and the next number is tried.
session_start_display() {
  local n=${QUORRELIN_DISPLAY:-${1:-90}} tries=0 fifo got pid
  [ $# -gt 0 ] && shift
  local options=("$@")
  [ ${#options[@]} -gt 0 ] || options=(-screen 0 1280x1024x24)
  command -v Xvfb >/dev/null || { SESSION_ERROR="no Xvfb (install xvfb)"; return 1; }
  fifo=$(mktemp -u -t quorrelin-xvfb.XXXXXX)
  mkfifo "$fifo" || { SESSION_ERROR="cannot make $fifo"; return 1; }
  while [ $tries -lt 30 ]; do
    if ! session_display_answered "$n"; then
      # -noreset: Xvfb otherwise resets whenever its last client leaves, and a
      # client connecting then (the program, while the scripts poll) is refused.
      Xvfb ":$n" -displayfd 3 -noreset -nolisten tcp "${options[@]}" 3>"$fifo" </dev/null >/dev/null 2>&1 &
      pid=$!
      got=
      read -r -t 30 got <"$fifo"
      if [ "$got" = "$n" ]; then
        rm -f "$fifo"
        # shellcheck disable=SC2034 # read by the scripts that source this
        SESSION_XVFB_PID=$pid
        session_on_exit "session_stop_pid $pid"
        export DISPLAY=":$n"
        return 0
      fi
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
    n=$((n + 1))
    tries=$((tries + 1))
  done
  rm -f "$fifo"
  SESSION_ERROR="no virtual display could be started"
  return 1
}

# Whether an X server listens on display N's abstract socket (Linux's own
# namespace, which clients try before the socket in /tmp).
_session_abstract_socket() {
  awk -v name="@/tmp/.X11-unix/X$1" '$NF == name { found = 1 } END { exit !found }' /proc/net/unix 2>/dev/null
}

# session_display_answered N: whether an X server has display number N, as a
# client finds one: its socket in /tmp, its lock, its abstract socket (which
# a server in another system with its own /tmp, a chroot or a container,
# shares with this one and which clients try first), or an answer to a
# connection.
session_display_answered() {
  local n=$1
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && return 0
  _session_abstract_socket "$n" && return 0
  command -v xdpyinfo >/dev/null || return 1
  timeout 5 xdpyinfo -display ":$n" >/dev/null 2>&1
  [ $? -ne 1 ]
}

# session_hold_free_display [first number]: puts into SESSION_FREE_DISPLAY the
# first number from QUORRELIN_DISPLAY (or the given one, or 90) up at which no
# X server is found, and holds it until the script ends with a lock file of
# its own, as an X server's, so that no server of this system starts there
# meanwhile: a display that nobody answers, for a program to fail to reach.
session_hold_free_display() {
  local n=${QUORRELIN_DISPLAY:-${1:-90}} tries=0
  while [ $tries -lt 50 ]; do
    if ! session_display_answered "$n" &&
      (set -C && printf '%10d\n' "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
      # Made by this script, so no server of this system can be there now;
      # one of another system's may have come meanwhile.
      if ! _session_abstract_socket "$n"; then
        session_on_exit "rm -f '/tmp/.X$n-lock'"
        # shellcheck disable=SC2034 # read by the scripts that source this
        SESSION_FREE_DISPLAY=$n
        return 0
      fi
      rm -f "/tmp/.X$n-lock"
    fi
    n=$((n + 1))
    tries=$((tries + 1))
  done
  SESSION_ERROR="no display number without a server from ${QUORRELIN_DISPLAY:-${1:-90}} to $((n - 1))"
  return 1
}

# Whether the process is one this shell started and still runs. Only such a
# one may be signalled by its number: once it has ended (bash reaps its
# children at once), the number is free, and on a busy machine the numbers
# come round within minutes, so that it may already be another test's
# program.
session_own_running() { jobs -pr | grep -q -x -- "$1"; }

# Ends a process we started and reaps it.
session_stop_pid() {
  session_own_running "$1" && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
  return 0
}

# -- Wine -----------------------------------------------------------------------

# session_wine_environment PREFIX: what every Wine of ours runs with, exported:
# a 32-bit prefix at PREFIX, quiet, and no installer that would ask questions.
session_wine_environment() {
  export WINEPREFIX=$1
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko installers: they would ask questions and need a network.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# session_start_wine: a persistent Wine server in a fresh 32-bit prefix (or in
# QUORRELIN_WINEPREFIX), stopped and removed when the script exits. Needs a
# display.
session_start_wine() {
  command -v wine >/dev/null && command -v wineserver >/dev/null ||
    { SESSION_ERROR="no Wine (install wine and wine32:i386)"; return 1; }
  if [ -n "${QUORRELIN_WINEPREFIX:-}" ]; then
    session_wine_environment "$QUORRELIN_WINEPREFIX"
  else
    session_wine_environment "$(mktemp -d -t quorrelin-wine.XXXXXX)"
    session_on_exit "rm -rf '$WINEPREFIX'"
  fi
  wineserver -p </dev/null >/dev/null 2>&1 || { SESSION_ERROR="wineserver did not start"; return 1; }
  session_on_exit "wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1"
  # wineboot ends once the prefix is ready to run programs.
  wineboot -i </dev/null >/dev/null 2>&1 || { SESSION_ERROR="wineboot could not set up $WINEPREFIX"; return 1; }
}

# session_wine_decorated yes|no: whether Wine draws the window frame, caption and
# close box itself (no), or leaves them to a window manager (yes, Wine's
# default; with none on the virtual display the X window is the client area).
session_wine_decorated() {
  if [ "$1" = no ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  else
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1
    return 0
  fi || { SESSION_ERROR="could not set Wine's window decoration"; return 1; }
}

# session_start_exe EXE [PICTURE]: quorrelin.exe (and background.bmp, when
# given) in a fresh folder of their own, as a user unpacks them, started there
# under Wine (session_start_program); the folder, SESSION_RUN_DIR, is removed
# at the end, and the output is in its quorrelin.out and quorrelin.err.
session_start_exe() {
  SESSION_RUN_DIR=$(mktemp -d -t quorrelin-run.XXXXXX)
  session_on_exit "rm -rf '$SESSION_RUN_DIR'"
  cp "$1" "$SESSION_RUN_DIR/quorrelin.exe" || { SESSION_ERROR="cannot copy $1"; return 1; }
  if [ -n "${2:-}" ]; then
    cp "$2" "$SESSION_RUN_DIR/background.bmp" || { SESSION_ERROR="cannot copy $2"; return 1; }
  fi
  session_start_program "$SESSION_RUN_DIR" "$SESSION_RUN_DIR/quorrelin" wine quorrelin.exe
}

# -- programs -------------------------------------------------------------------

# session_start_program DIR LOG COMMAND...: runs the command in DIR with no
# input, standard output to LOG.out and standard error to LOG.err, in a
# process group of its own (SDL shows its message boxes from a child process,
# and the clean-up must reach that too). Sets SESSION_PID; the group is killed
# when the script exits.
session_start_program() {
  local dir=$1 log=$2
  shift 2
  (cd "$dir" && exec setsid "$@" </dev/null >"$log.out" 2>"$log.err") &
  SESSION_PID=$!
  SESSION_LOG=$log
  SESSION_STATUS=
  session_on_exit "session_kill_group $SESSION_PID"
}

session_kill_group() {
  if session_own_running "$1"; then
    kill -KILL -- "-$1" 2>/dev/null || kill -KILL "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
  return 0
}

session_running() { kill -0 "${1:-$SESSION_PID}" 2>/dev/null; }
session_ended() { ! kill -0 "${1:-$SESSION_PID}" 2>/dev/null; }

# session_wait_exit [seconds=20] [pid]: waits for the program to end and puts
# its exit code into SESSION_STATUS.
session_wait_exit() {
  local seconds=${1:-20} pid=${2:-$SESSION_PID}
  if ! session_until "$seconds" session_ended "$pid"; then
    SESSION_ERROR="the program was still running $seconds s later"
    return 1
  fi
  wait "$pid"
  SESSION_STATUS=$?
}

# session_expect_status CODE: the exit code session_wait_exit found.
session_expect_status() {
  [ "$SESSION_STATUS" = "$1" ] || { SESSION_ERROR="exit code $SESSION_STATUS, expected $1"; return 1; }
  echo "exit code $SESSION_STATUS"
}

# -- windows --------------------------------------------------------------------

# Prints the ids of the top-level windows whose names match the extended
# regular expression. (xwininfo rather than xdotool search: the latter misses
# SDL's message boxes, which carry no window class.)
session_find_windows() {
  local pattern=$1 id name
  xwininfo -root -children 2>/dev/null |
    sed -n -E 's/^ *(0x[0-9a-f]+) "(.*)": .*$/\1 \2/p' |
    while read -r id name; do
      if [[ $name =~ $pattern ]]; then echo "$id"; fi
    done
}

_session_found_window() {
  SESSION_WINDOW=$(session_find_windows "$1" | head -n 1)
  [ -n "$SESSION_WINDOW" ] && return 0
  if [ -n "$2" ] && session_ended "$2"; then
    _session_gone=1
    return 0
  fi
  return 1
}

# session_wait_window PATTERN [seconds=30] [pid=SESSION_PID]: puts into
# SESSION_WINDOW the first top-level window whose name matches; fails at the
# deadline, or at once when the process ends first (pid "" watches none).
session_wait_window() {
  local pattern=$1 seconds=${2:-30} pid=${3-${SESSION_PID:-}}
  _session_gone=
  SESSION_WINDOW=
  if ! session_until "$seconds" _session_found_window "$pattern" "$pid"; then
    SESSION_ERROR="no window named like '$pattern' within $seconds s"
    return 1
  fi
  if [ -n "$_session_gone" ]; then
    SESSION_ERROR="the program ended before a window named like '$pattern' appeared"
    return 1
  fi
}

session_window_exists() { xwininfo -id "$1" >/dev/null 2>&1; }
session_window_gone() { ! session_window_exists "$1"; }

# The window's name, as the title bar shows it.
session_title() { xdotool getwindowname "$1" 2>/dev/null; }

_session_title_matches() {
  SESSION_TITLE=$(session_title "$1")
  [[ $SESSION_TITLE =~ $2 ]]
}

# session_wait_title WINDOW PATTERN [seconds=30]: waits until the window's
# name matches; SESSION_TITLE holds the last name read, and BASH_REMATCH the
# match.
session_wait_title() {
  local window=$1 pattern=$2 seconds=${3:-30}
  if ! session_until "$seconds" _session_title_matches "$window" "$pattern"; then
    SESSION_ERROR="the title never matched '$pattern' within $seconds s (last: '$SESSION_TITLE')"
    return 1
  fi
}

# session_wait_frames WINDOW [seconds=30]: waits until the title reports frames
# (a frame rate above 0); SESSION_FPS holds it.
session_wait_frames() {
  session_wait_title "$1" "$QUORRELIN_FPS_TITLE" "${2:-30}" || return 1
  # shellcheck disable=SC2034 # read by the scripts that source this
  SESSION_FPS=${BASH_REMATCH[1]}
}

# session_wait_running [seconds=30] [pid=SESSION_PID]: the demo's window, in
# SESSION_WINDOW, once its title reports frames.
session_wait_running() {
  local seconds=${1:-30} pid=${2-${SESSION_PID:-}}
  session_wait_window "^$QUORRELIN_TITLE" "$seconds" "$pid" &&
    session_wait_frames "$SESSION_WINDOW" "$seconds"
}

_session_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

# session_focus WINDOW: gives the window the keyboard focus and waits until
# the server says it has it.
session_focus() {
  xdotool windowfocus "$1" 2>/dev/null
  session_until 3 _session_focused "$1" ||
    { SESSION_ERROR="window $1 did not take the keyboard focus"; return 1; }
}

# session_activate WINDOW: a click into the client area (Wine activates the
# window then, as it would for a user; the demo does nothing with the mouse),
# then the keyboard focus.
session_activate() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$(session_client_window "$1")" 2>/dev/null |
    grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ -n "${X:-}" ] && xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 10)) click 1
  session_focus "$1"
}

# session_press_until_exit WINDOW KEYS [pid=SESSION_PID]: presses the keys in
# the active window until the program ends, three times at most: a key that
# arrives before the window has the focus is lost.
session_press_until_exit() {
  local window=$1 keys=$2 pid=${3:-$SESSION_PID}
  for _ in 1 2 3; do
    session_activate "$window" || echo "(${SESSION_ERROR}; pressing anyway)"
    xdotool key "$keys" 2>/dev/null
    session_until 3 session_ended "$pid" && return 0
    echo "the program still runs after $keys; again"
  done
  SESSION_ERROR="the program still runs after $keys, pressed three times"
  return 1
}

# The window still there under the name it had: a window id of a client that
# has gone may be handed to the next client's window at once (SDL opens a
# display connection per box, so the next box can have the same id).
_session_box_up() { [ "$(session_title "$1")" = "$2" ]; }
_session_box_gone() { ! _session_box_up "$1" "$2"; }

# session_dismiss_box WINDOW [key=Return]: answers a message box as a user
# would and waits until it is gone; the key is sent again, twice at most,
# should it be lost. The box is known by its id and its name together, so
# that a next box in its place is neither taken for it nor sent its key.
session_dismiss_box() {
  local box=$1 key=${2:-Return} name
  name=$(session_title "$box") || return 0
  for _ in 1 2 3; do
    _session_box_up "$box" "$name" || return 0
    session_focus "$box"
    _session_box_up "$box" "$name" || return 0
    xdotool key --clearmodifiers "$key" 2>/dev/null
    session_until 3 _session_box_gone "$box" "$name" && return 0
    echo "the box $box ('$name') is still up after $key; again"
  done
  SESSION_ERROR="the box $box ('$name') could not be dismissed"
  return 1
}

# session_hold_key WINDOW KEY [seconds=2] [pid=SESSION_PID]: holds the key down
# in the window until the program ends or the seconds pass. A press whose down
# and up both arrive between two frames can go unseen, as on Windows.
session_hold_key() {
  local window=$1 key=$2 seconds=${3:-2} pid=${4:-$SESSION_PID}
  xdotool keydown --window "$window" "$key" 2>/dev/null
  session_until "$seconds" session_ended "$pid"
  xdotool keyup --window "$window" "$key" 2>/dev/null
  # xdotool sends the press through XTEST to a focused window, which holds
  # the key down in the server itself; a release aimed at a window that has
  # gone is never sent, and the next program would start with the key down.
  xdotool keyup "$key" 2>/dev/null
  return 0
}

# session_tap_ends WINDOW KEY [pid=SESSION_PID]: taps the key, its press and
# release sent with no pause between them, and expects the program to end
# within 5 s with exit code 0: both may be handled before the next frame,
# which must still see the press.
session_tap_ends() {
  local window=$1 key=$2 pid=${3:-$SESSION_PID}
  session_activate "$window" || return 1
  xdotool key --delay 0 "$key" 2>/dev/null
  session_until 5 session_ended "$pid" ||
    { SESSION_ERROR="still running 5 s after a tap of $key"; return 1; }
  session_wait_exit 20 "$pid" && session_expect_status 0
}

# -- pictures -------------------------------------------------------------------

# The window that holds the drawing: Wine puts the GL drawing into a child
# window that covers exactly the client area; SDL draws into the window itself.
session_client_window() {
  local child
  child=$(xwininfo -children -id "$1" 2>/dev/null |
    sed -n -E 's/^ *(0x[0-9a-f]+) [^:]*: \(\) +[0-9]+x[0-9]+\+[0-9]+\+[0-9]+ .*/\1/p' | head -n 1)
  echo "${child:-$1}"
}

# session_window_shot WINDOW FILE: a screenshot of that one window (children
# included), as a person sees it, into FILE (PNG, PPM, ... by its ending).
# A window is listed, and found by its name, from its creation; it can be
# photographed only once it is mapped (Wine maps its boxes a moment later).
_session_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
session_window_shot() {
  session_until 10 _session_viewable "$1" || { SESSION_ERROR="window $1 is not shown"; return 1; }
  import -window "$1" "$2" 2>/dev/null || { SESSION_ERROR="no screenshot of window $1"; return 1; }
}

# session_client_shot WINDOW FILE: the client area only.
session_client_shot() { session_window_shot "$(session_client_window "$1")" "$2"; }

_session_pixels_differ() { # before after minimum window
  session_client_shot "$4" "$2" || return 1
  local changed
  changed=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d ' ' -f 1)
  # Large counts come as 1.2e+06; anything but a number counts as none.
  awk -v c="$changed" -v least="$3" 'BEGIN { exit !(c + 0 >= least) }'
}

# session_wait_new_picture WINDOW BEFORE AFTER [pixels=1] [seconds=20]:
# photographs the client area into AFTER until at least the given number of
# pixels differ by more than a tenth from the shot in BEFORE: new frames have
# been drawn (the picture behind the silhouette stands still).
session_wait_new_picture() {
  local window=$1 before=$2 after=$3 pixels=${4:-1} seconds=${5:-20}
  session_until "$seconds" _session_pixels_differ "$before" "$after" "$pixels" "$window" ||
    { SESSION_ERROR="the picture did not change by $pixels pixels within $seconds s"; return 1; }
}
