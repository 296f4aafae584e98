#!/usr/bin/env bash
# A PICTURE on the command line is what shows: with the build's picture in
# the working folder as well, the screenshots pass the check against the
# given picture (its colours negated) and fail it against the other; so
# does the picture given through standard input ("-"), and a process
# substitution is read too. A PICTURE that is not a BMP brings the reader's
# message, "Unable to load " with its path, and exit code 1 before any frame.
#
#   picture_argument.sh PROGRAM BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
check=$3
e2e_start_display

given="$E2E_WORK/given picture.bmp"
must convert "$E2E_BACKGROUND" -negate "BMP3:$given"
e2e_start_program with-picture "$given"
e2e_wait_running
window=$E2E_WINDOW
must session_client_shot "$window" "$E2E_KEEP/given-1.png"
must session_wait_new_picture "$window" "$E2E_KEEP/given-1.png" "$E2E_KEEP/given-2.png" 2000
check_screenshots "$check" "$given" "$E2E_KEEP/given-1.png" "$E2E_KEEP/given-2.png" "$E2E_WORK"
"$check" "$E2E_WORK/frame-1.ppm" "$E2E_WORK/picture.ppm" >/dev/null
convert "$E2E_BACKGROUND" -depth 8 "ppm:$E2E_WORK/background.ppm"
if "$check" "$E2E_WORK/frame-1.ppm" "$E2E_WORK/background.ppm" >/dev/null; then
  session_fail "the screenshot passes the check against the working folder's picture too"
fi
e2e_escape_ends "$window"

# Through a pipe: "-" reads standard input, and the same picture shows.
# shellcheck disable=SC2002 # a pipe, not the file, is what is read
(cd "$E2E_WORK" && cat "$given" | exec setsid "$E2E_PROGRAM" - \
  >"$E2E_WORK/program.out" 2>"$E2E_WORK/program.err") &
SESSION_PID=$!
session_on_exit "session_kill_group $SESSION_PID"
e2e_wait_running
must session_client_shot "$E2E_WINDOW" "$E2E_KEEP/pipe-1.png"
must session_wait_new_picture "$E2E_WINDOW" "$E2E_KEEP/pipe-1.png" "$E2E_KEEP/pipe-2.png" 2000
check_screenshots "$check" "$given" "$E2E_KEEP/pipe-1.png" "$E2E_KEEP/pipe-2.png" "$E2E_WORK"
e2e_escape_ends "$E2E_WINDOW"
[ -s "$E2E_WORK/program.err" ] && session_fail "through a pipe: something was written to standard error"
# A process substitution's /dev/fd/N is a pipe too: read, not refused as no
# regular file (a text, so that its refusal says the bytes were read).
substituted=$(env -u DISPLAY "$E2E_PROGRAM" <(printf 'Not a picture, but read.\n') 2>&1)
case $substituted in
  "quorrelin: /dev/fd/"*": not a picture the program can read"*) ;;
  *) session_fail "a process substitution: '$substituted'" ;;
esac

# Not a BMP: the reader refuses it.
e2e_expect_refused_picture with-picture
echo "PASS"
