#!/usr/bin/env bash
# A PICTURE that cannot be shown is refused before any window of the demo's:
# one line on standard error naming the program, the file and the reason, a
# box saying the same, exit code 1 once the box is answered; nothing hangs
# (a FIFO with no writer reads as empty, /dev/zero). Where no display is
# reachable, the same line and exit code at once.
#
#   fail_fast.sh PROGRAM BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display

mkfifo "$E2E_WORK/fifo"
: >"$E2E_WORK/empty.bmp"
# A 24-bit BMP's headers for 10000 x 10000 pixels, and nothing behind them.
printf 'BM\066\000\000\000\000\000\000\000\066\000\000\000\050\000\000\000\020\047\000\000\020\047\000\000\001\000\030\000' >"$E2E_WORK/huge.bmp"
head -c 24 /dev/zero >>"$E2E_WORK/huge.bmp"
mkdir "$E2E_WORK/folder.bmp"

n=0
while IFS='|' read -r picture reason; do
  picture=${picture//\{work\}/$E2E_WORK}
  n=$((n + 1))
  echo "-- $picture"
  e2e_expect_refusal with-picture "$picture" "quorrelin: $picture: $reason" \
    "$E2E_KEEP/refusal-$n.png"
  # No display: the same line, at once.
  (cd "$E2E_WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$E2E_PROGRAM" \
    "$picture" </dev/null >"$E2E_WORK/alone.out" 2>"$E2E_WORK/alone.err")
  status=$?
  [ $status -eq 1 ] || session_fail "$picture without a display: exit code $status"
  [ "$(cat "$E2E_WORK/alone.err")" = "quorrelin: $picture: $reason" ] ||
    session_fail "$picture without a display: '$(cat "$E2E_WORK/alone.err")'"
done <<'CASES'
nosuch.bmp|No such file or directory
{work}/folder.bmp|Is a directory
/|Is a directory
{work}/fifo|the file is empty
/dev/zero|not a regular file
{work}/empty.bmp|the file is empty
{work}/huge.bmp|the picture is 10000 x 10000 pixels, larger than the program takes (at most 256 MiB of pixels, such as 8192 x 8192)
CASES
echo "PASS"
