#!/usr/bin/env bash
# The command line as a user meets it, no display needed: --help and -h
# print the usage on standard output with exit code 0, --version and -V the
# name and version; an unknown option, a second PICTURE or an empty one a
# line naming what was wrong and one saying where the usage is, on standard
# error with exit code 2. None of them opens a window.
#
#   command_line.sh PROGRAM VERSION
program=${1:?usage: command_line.sh PROGRAM VERSION}
version=${2:?usage: command_line.sh PROGRAM VERSION}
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

for help in --help -h; do
  run "$help"
  [ $status -eq 0 ] || fail "$help: exit code $status"
  [ "$(head -n 1 "$work/out")" = "Usage: quorrelin [OPTIONS] [PICTURE]" ] ||
    fail "$help: no usage line on standard output"
  grep -q -- "-V, --version" "$work/out" || fail "$help: the usage names no --version"
  [ -s "$work/err" ] && fail "$help: wrote to standard error"
done

for option in --version -V; do
  run "$option"
  [ $status -eq 0 ] || fail "$option: exit code $status"
  [ "$(cat "$work/out")" = "quorrelin $version" ] ||
    fail "$option: printed '$(cat "$work/out")', not 'quorrelin $version'"
  [ -s "$work/err" ] && fail "$option: wrote to standard error"
done

# Refusals: the line naming what was wrong, then where the usage is.
# "{empty}" stands for an empty argument.
while IFS='|' read -r arguments first; do
  # shellcheck disable=SC2086 # the arguments are meant to split
  set -- $arguments
  for ((i = 1; i <= $#; i++)); do
    [ "${!i}" = "{empty}" ] && set -- "${@:1:i-1}" "" "${@:i+1}"
  done
  run "$@"
  [ $status -eq 2 ] || fail "$arguments: exit code $status, expected 2"
  [ -s "$work/out" ] && fail "$arguments: wrote to standard output"
  expected=$(printf '%s\nTry '"'"'quorrelin --help'"'"'.' "$first")
  [ "$(cat "$work/err")" = "$expected" ] ||
    fail "$arguments: standard error '$(cat "$work/err")', expected '$expected'"
done <<'CASES'
--no-such-option|quorrelin: unknown option '--no-such-option'
-x --help|quorrelin: unknown option '-x'
a.bmp b.bmp|quorrelin: only one PICTURE may be given, not also 'b.bmp'
{empty}|quorrelin: an empty PICTURE names no file
-- {empty}|quorrelin: an empty PICTURE names no file
CASES

# A help whose output cannot be written is not a success.
(cd "$work" && exec "$program" --help >/dev/full 2>/dev/null)
[ $? -ne 0 ] || fail "--help into a full disk: exit code 0"

[ $failed -eq 0 ] && echo "PASS"
exit $failed
