#!/usr/bin/env bash
# The command line as a user meets it, no display needed: --help and -h
# print the usage on standard output with exit code 0, --version and -V the
# name and version; an unknown option, a second PICTURE or an empty one a
# line naming what was wrong and one saying where the usage is, on standard
# error with exit code 2. None of them opens a window.
#
#   command_line.sh PROGRAM VERSION MESSAGE_TEXT
program=${1:?usage: command_line.sh PROGRAM VERSION MESSAGE_TEXT}
version=${2:?usage: command_line.sh PROGRAM VERSION MESSAGE_TEXT}
message_text=${3:?usage: command_line.sh PROGRAM VERSION MESSAGE_TEXT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# run ARGS...: the program without a display, its output in $work.
run() {
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" \
    </dev/null >"$work/out" 2>"$work/err")
  status=$?
}

# As GNU's tools take them: the start of a long name, short ones grouped.
for help in --help -h --hel --h -hV; do
  run "$help"
  [ $status -eq 0 ] || fail "$help: exit code $status"
  [ "$(head -n 1 "$work/out")" = "Usage: quorrelin [OPTIONS] [PICTURE]" ] ||
    fail "$help: no usage line on standard output"
  grep -q -- "-V, --version" "$work/out" || fail "$help: the usage names no --version"
  [ -s "$work/err" ] && fail "$help: wrote to standard error"
done

for option in --version -V --vers -Vh; do
  run "$option"
  [ $status -eq 0 ] || fail "$option: exit code $status"
  [ "$(cat "$work/out")" = "quorrelin $version" ] ||
    fail "$option: printed '$(cat "$work/out")', not 'quorrelin $version'"
  [ -s "$work/err" ] && fail "$option: wrote to standard error"
done

# Refusals: the line naming what was wrong (the message's id and its
# argument), then where the usage is. "{empty}" stands for an empty argument.
while IFS='|' read -r arguments id text; do
  # shellcheck disable=SC2086 # the arguments are meant to split
  set -- $arguments
  for ((i = 1; i <= $#; i++)); do
    [ "${!i}" = "{empty}" ] && set -- "${@:1:i-1}" "" "${@:i+1}"
  done
  run "$@"
  [ $status -eq 2 ] || fail "$arguments: exit code $status, expected 2"
  [ -s "$work/out" ] && fail "$arguments: wrote to standard output"
  expected="quorrelin: $("$message_text" "$id" "$text")
$("$message_text" TryHelp)"
  [ "$(cat "$work/err")" = "$expected" ] ||
    fail "$arguments: standard error '$(cat "$work/err")', expected '$expected'"
done <<'CASES'
--no-such-option|UnknownOption|--no-such-option
-xh|UnknownOption|-x
--help=yes|OptionTakesNoArgument|help
-x --help|UnknownOption|-x
a.bmp b.bmp|SecondPicture|b.bmp
{empty}|EmptyPicture|
-- {empty}|EmptyPicture|
CASES

# A help whose output cannot be written is not a success, and says so as
# GNU's tools do.
for option in --help --version; do
  (cd "$work" && exec "$program" "$option" >/dev/full 2>"$work/err")
  status=$?
  [ $status -eq 1 ] || fail "$option into a full disk: exit code $status, expected 1"
  [ "$(cat "$work/err")" = "quorrelin: $("$message_text" WriteError "No space left on device")" ] ||
    fail "$option into a full disk: standard error '$(cat "$work/err")'"
done

[ $failed -eq 0 ] && echo "PASS"
exit $failed
