# shellcheck shell=bash
# Sourced by the native end-to-end scripts. Starts a virtual display of its
# own, runs the native program in a working folder of its own, and stops all
# of it again when the script ends, also on failure.
#
#   source e2e_lib.sh PROGRAM BACKGROUND   (the program and its picture)
# Honours QUORRELIN_DISPLAY: the first display number to try for Xvfb. The
# window, box and picture helpers are tools/lib/session.sh's.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/session.sh"

E2E_PROGRAM=$1
E2E_BACKGROUND=$2
E2E_WORK=$(mktemp -d -t quorrelin-e2e.XXXXXX)
session_on_exit "rm -rf '$E2E_WORK'"
# A command to run the program under (valgrind, say); words split on blanks.
E2E_RUNNER=${E2E_RUNNER:-}
# Kept for a person to look at after the run: screenshots and the output.
E2E_KEEP=${E2E_KEEP:-$PWD/e2e-native-$(basename "$0" .sh)}
mkdir -p "$E2E_KEEP"

# A failure shows what the program said.
session_fail_hook() {
  if [ -s "$E2E_WORK/program.err" ]; then
    echo "--- the program's standard error:"
    head -c 20000 "$E2E_WORK/program.err"
  fi
}

e2e_start_display() { must session_start_display 150; }

# Starts the program in the working folder, with or without its picture
# there, or as-installed: the folder empty and the program where it is, to
# find its picture itself; further arguments are the program's. Without the
# picture the program runs from a copy in a folder of its own, since it
# would find the build's picture beside itself.
e2e_start_program() {
  local program=$E2E_PROGRAM
  rm -f "$E2E_WORK/background.bmp"
  if [ "${1:-with-picture}" = with-picture ]; then
    cp "$E2E_BACKGROUND" "$E2E_WORK/background.bmp"
  elif [ "$1" != as-installed ]; then
    mkdir -p "$E2E_WORK/alone"
    program=$E2E_WORK/alone/$(basename "$E2E_PROGRAM")
    cp "$E2E_PROGRAM" "$program"
  fi
  [ $# -gt 0 ] && shift
  # shellcheck disable=SC2086 # the runner's words are meant to split
  session_start_program "$E2E_WORK" "$E2E_WORK/program" $E2E_RUNNER "$program" "$@"
}

# The program's window once it draws frames, in E2E_WINDOW.
e2e_wait_running() {
  must session_wait_running "${1:-60}"
  # shellcheck disable=SC2034 # read by the scripts that source this
  E2E_WINDOW=$SESSION_WINDOW
}

# The sanitizers write their reports to standard error.
e2e_expect_no_sanitizer_report() {
  if grep -E -q "Sanitizer|runtime error:" "$E2E_WORK/program.err"; then
    session_fail "a sanitizer reported"
  fi
}

e2e_keep_output() {
  cp "$E2E_WORK/program.out" "$E2E_KEEP/stdout" 2>/dev/null
  cp "$E2E_WORK/program.err" "$E2E_KEEP/stderr" 2>/dev/null
  return 0
}

# e2e_expect_refused_picture HOW: a file that is not a BMP, given to the
# program started as e2e_start_program HOW, brings the reader's message and
# then the loader's, each in its box and on standard error, and exit code 1.
e2e_expect_refused_picture() {
  local bad=$E2E_WORK/not-a-picture.bmp expected
  printf 'This is a text file, not a picture; it is longer than the headers.\n' >"$bad"
  e2e_start_program "$1" "$bad"
  must session_wait_window "^BMP Unit$"
  must session_dismiss_box "$SESSION_WINDOW"
  must session_wait_window "^Loading Textures$"
  must session_dismiss_box "$SESSION_WINDOW"
  must session_wait_exit
  e2e_keep_output
  must session_expect_status 1
  expected=$(printf 'BMP Unit: Unsupported bitmap format\nLoading Textures: Unable to load %s' "$bad")
  [ "$(cat "$E2E_WORK/program.err")" = "$expected" ] ||
    session_fail "the messages were not as expected"
}
