# shellcheck shell=bash
# Sourced by the Windows end-to-end scripts. Runs quorrelin.exe under Wine as
# a new user would: from a folder of its own that holds only the exe and,
# if asked, background.bmp. Needs the display and Wine prefix of the test
# session (tools/wine-session.sh); without them the script fails.
#
#   source e2e_lib.sh EXE BACKGROUND
# The window, box and picture helpers are tools/lib/session.sh's.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/session.sh"

E2E_EXE=$1
E2E_BACKGROUND=$2
# Kept for a person to look at after the run.
E2E_KEEP=${E2E_KEEP:-$PWD/e2e-$(basename "$0" .sh)}
mkdir -p "$E2E_KEEP"

if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  session_fail "no display or Wine prefix: run inside tools/wine-session.sh"
fi

E2E_WORK=$(mktemp -d -t quorrelin-e2e-win.XXXXXX)
session_on_exit "rm -rf '$E2E_WORK'"

# With no window manager on the virtual display, Wine draws the frame, the
# caption and its close box itself.
must session_wine_decorated no

# e2e_start_program [with-picture|without-picture]
e2e_start_program() {
  if [ "${1:-with-picture}" = with-picture ]; then
    must session_start_exe "$E2E_EXE" "$E2E_BACKGROUND"
  else
    must session_start_exe "$E2E_EXE"
  fi
}

# The demo's window once its title reports frames, in E2E_WINDOW.
e2e_wait_running() {
  must session_wait_running
  # shellcheck disable=SC2034 # read by the scripts that source this
  E2E_WINDOW=$SESSION_WINDOW
  echo "title: $SESSION_TITLE"
}

# e2e_key_ends WINDOW KEY: KEY pressed in the demo's window (again, until it
# is taken) ends it with exit code 0.
e2e_key_ends() {
  must session_press_until_exit "$1" "$2"
  must session_wait_exit
  must session_expect_status 0
}
