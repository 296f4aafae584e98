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

e2e_start_display() { must session_start_display 150; }

# Starts the program in the working folder: with-picture (the build's
# picture in the folder too), without-picture (the folder empty, the program
# a copy in a folder of its own, without its picture beside it),
# stray-picture (as without-picture, the build's picture in the working
# folder), or as-installed (the folder empty and the program where it is, to
# find its picture itself); further arguments are the program's. With
# E2E_STRAY naming a file, that file is the working folder's background.bmp.
e2e_start_program() {
  local program=$E2E_PROGRAM how=${1:-with-picture}
  rm -f "$E2E_WORK/background.bmp"
  case $how in
    with-picture | stray-picture) cp "$E2E_BACKGROUND" "$E2E_WORK/background.bmp" ;;
  esac
  [ -z "${E2E_STRAY:-}" ] || cp "$E2E_STRAY" "$E2E_WORK/background.bmp"
  case $how in
    without-picture | stray-picture)
      mkdir -p "$E2E_WORK/alone"
      program=$E2E_WORK/alone/$(basename "$E2E_PROGRAM")
      cp "$E2E_PROGRAM" "$program"
      ;;
  esac
  [ $# -gt 0 ] && shift
  # shellcheck disable=SC2086 # the runner's words are meant to split
  session_start_program "$E2E_WORK" "$E2E_WORK/program" $E2E_RUNNER "$program" "$@"
}

# The program's window once it draws frames, in E2E_WINDOW.
# shellcheck disable=SC2120 # the seconds are optional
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

# e2e_escape_ends WINDOW: Escape held in the demo's window ends it with exit
# code 0 and no sanitizer report; its output is kept.
e2e_escape_ends() {
  session_hold_key "$1" Escape
  must session_wait_exit
  e2e_keep_output
  must session_expect_status 0
  e2e_expect_no_sanitizer_report
}

# The demo's window was never made (so never mapped): no window of the X
# server, mapped or not, carries its title.
e2e_expect_no_demo_window() {
  local made id pids=""
  made=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$QUORRELIN_TITLE") || return 0
  # Whose it is, as the window says: this program's process, or another
  # client's of the same display.
  for id in $(sed -n -E 's/^ *(0x[0-9a-f]+) .*/\1/p' <<<"$made"); do
    pids="$pids $id:$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')"
  done
  session_fail "the demo's window was made (window:_NET_WM_PID$pids; the program is $SESSION_PID)"
}

# e2e_expect_refusal HOW PICTURE LINE [SHOT]: the program, started as
# e2e_start_program HOW with PICTURE, shows the refusal's box ("Quorrelin",
# photographed into SHOT if given) before any window of the demo's; once the
# box is answered with Return it ends with exit code 1, and standard error
# was LINE alone.
e2e_expect_refusal() {
  local how=$1 picture=$2 line=$3 shot=${4:-} box
  e2e_start_program "$how" "$picture"
  must session_wait_window "^Quorrelin$"
  box=$SESSION_WINDOW
  [ -z "$shot" ] || must session_window_shot "$box" "$shot"
  e2e_expect_no_demo_window
  must session_dismiss_box "$box"
  must session_wait_exit 10
  e2e_keep_output
  must session_expect_status 1
  e2e_expect_no_demo_window
  [ "$(cat "$E2E_WORK/program.err")" = "$line" ] ||
    session_fail "standard error was not '$line'"
}

# e2e_expect_refused_picture HOW: a file that is not a picture, given to the
# program started as e2e_start_program HOW, is refused at once.
e2e_expect_refused_picture() {
  local bad=$E2E_WORK/not-a-picture.bmp
  printf 'This is a text file, not a picture; it is longer than the headers.\n' >"$bad"
  e2e_expect_refusal "$1" "$bad" \
    "quorrelin: $bad: not a picture the program can read (none of BMP, PNG, JPEG, GIF, TIFF, WebP, PNM, PCX or TGA)"
}

# e2e_expect_formats_shown HOW FRAME_CHECK: a PNG, a JPEG and an 8-bit BMP
# made here from the build's picture, each given to the program started as
# e2e_start_program HOW, show upright and in true colours (the screenshot
# check against the same file as ImageMagick reads it).
e2e_expect_formats_shown() {
  local how=$1 check=$2 format picture
  for format in png jpg bmp8; do
    picture=$E2E_WORK/picture-$format.${format%8}
    case $format in
      png) must convert "$E2E_BACKGROUND" "$picture" ;;
      jpg) must convert "$E2E_BACKGROUND" -quality 98 "$picture" ;;
      bmp8) must convert "$E2E_BACKGROUND" -colors 200 -type Palette "BMP3:$picture" ;;
    esac
    e2e_expect_picture_shown "$how" "$check" "$picture" "$format"
  done
}

# e2e_expect_picture_shown HOW FRAME_CHECK PICTURE NAME [REFERENCE]:
# PICTURE, given to the program started as e2e_start_program HOW, shows
# upright and in true colours (the screenshot check against REFERENCE, or
# the file itself, as ImageMagick reads it), and the program ends on Escape
# with nothing on standard error; the screenshots are kept as NAME-1.png
# and NAME-2.png.
e2e_expect_picture_shown() {
  local how=$1 check=$2 picture=$3 name=$4 reference=${5:-$3} window
  echo "-- $name: $(identify -format '%m %wx%h %[bit-depth] bits %[type] %[colorspace]' "$picture")"
  e2e_start_program "$how" "$picture"
  e2e_wait_running
  window=$E2E_WINDOW
  must session_client_shot "$window" "$E2E_KEEP/$name-1.png"
  must session_wait_new_picture "$window" "$E2E_KEEP/$name-1.png" "$E2E_KEEP/$name-2.png" 2000
  check_screenshots "$check" "$reference" "$E2E_KEEP/$name-1.png" "$E2E_KEEP/$name-2.png" \
    "$E2E_WORK"
  e2e_escape_ends "$window"
  [ ! -s "$E2E_WORK/program.err" ] || session_fail "the program wrote to standard error"
}
