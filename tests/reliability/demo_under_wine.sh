# shellcheck shell=bash
# Sourced by the soak and storm scripts: starts quorrelin.exe under Wine in a
# scratch folder beside its picture and finds the Linux process that runs it
# and the X window it draws in.
#   demo_start <windows build dir>   sets demo_pid, demo_window
#   demo_title                       the window's title now
#   demo_new_title                   waits for the next title that reports frames
#                                    (the one before in demo_title_before)
#   demo_stop                        Escape, then sets demo_exit
# Uses the Wine session of the caller, or starts one.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/session.sh"
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-session.sh"
fi

# The process whose command line names the exe: the launcher itself once
# Wine has taken it over, or one of its children.
_demo_found_pid() {
  local candidate
  for candidate in $demo_launcher $(pgrep -P "$demo_launcher" 2>/dev/null); do
    if tr '\0' ' ' <"/proc/$candidate/cmdline" 2>/dev/null | grep -q 'quorrelin\.exe'; then
      demo_pid=$candidate
      return 0
    fi
  done
  return 1
}

demo_start() {
  local build=$1
  # The measurements take the X window to be the client area, as it is with
  # Wine's default window handling; other scripts of the same session may
  # have had Wine draw its own frame instead.
  session_wine_decorated yes
  session_start_exe "$build/bin/quorrelin.exe" "$build/bin/background.bmp" || return 1
  demo_launcher=$SESSION_PID
  # shellcheck disable=SC2034 # read by the scripts that source this
  demo_pid=
  session_wait_running 60 "$demo_launcher" || { echo "$SESSION_ERROR" >&2; return 1; }
  demo_window=$SESSION_WINDOW
  session_until 20 _demo_found_pid || { echo "no process runs quorrelin.exe" >&2; return 1; }
}

demo_title() { session_title "$demo_window"; }

_demo_title_moved() {
  SESSION_TITLE=$(demo_title)
  [ "$SESSION_TITLE" != "$1" ] && [[ $SESSION_TITLE =~ $QUORRELIN_FPS_TITLE ]]
}

# demo_new_title [seconds=10]: true once the title has changed to a new
# frame-rate report, so the demo is still drawing and ticking.
demo_new_title() {
  demo_title_before=$(demo_title)
  session_until "${1:-10}" _demo_title_moved "$demo_title_before"
}

demo_stop() {
  if ! session_press_until_exit "$demo_window" Escape "$demo_launcher"; then
    echo "$SESSION_ERROR" >&2
    session_kill_group "$demo_launcher"
  fi
  wait "$demo_launcher"
  # shellcheck disable=SC2034 # read by the scripts that source this
  demo_exit=$?
}
