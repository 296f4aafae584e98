#!/usr/bin/env bash
# Without its picture beside it or in ../share/quorrelin/, the program
# refuses at once, naming where the picture belongs: one line, a box, exit
# code 1, and the demo's window never made. A background.bmp in the working
# folder is not taken for it. A box whose text goes beyond ASCII keeps it
# whole under LC_ALL=C.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
# The program runs from a copy in $E2E_WORK/alone.
missing=$E2E_WORK/alone/../share/quorrelin/background.bmp
e2e_start_program stray-picture
must session_wait_window "^Quorrelin$"
box=$SESSION_WINDOW
must session_window_shot "$box" "$E2E_KEEP/refusal-box.png"
[ -f "$E2E_WORK/background.bmp" ] || session_fail "the working folder's picture went away"
e2e_expect_no_demo_window
must session_dismiss_box "$box"
must session_wait_exit
e2e_keep_output
must session_expect_status 1
[ "$(cat "$E2E_WORK/program.err")" = "quorrelin: $missing: No such file or directory" ] ||
  session_fail "the messages were not as expected"

# A name beyond ASCII keeps the whole box in any locale: under LC_ALL=C the
# box is as wide as under C.UTF-8 (it once ended at the first such letter).
for locale in C.UTF-8 C; do
  # shellcheck disable=SC2034 # read by e2e_start_program
  E2E_RUNNER="env LC_ALL=$locale"
  e2e_start_program with-picture "$E2E_WORK/Fotos $(printf '\303\226l')/nosuch.bmp"
  must session_wait_window "^Quorrelin$"
  must session_window_shot "$SESSION_WINDOW" "$E2E_KEEP/refusal-box-$locale.png"
  width=$(xwininfo -id "$SESSION_WINDOW" | sed -n 's/^ *Width: //p')
  must session_dismiss_box "$SESSION_WINDOW"
  must session_wait_exit
  if [ $locale = C.UTF-8 ]; then
    whole=$width
  elif [ "$width" -ne "$whole" ]; then
    session_fail "under LC_ALL=C the box is $width px wide, under C.UTF-8 $whole px"
  fi
done
echo "PASS"
