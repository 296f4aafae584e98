#!/usr/bin/env bash
# When no window can be made (here: a video driver that does not exist), the
# shell says so and the process ends with exit code 1, before any frame.
program=${1:?usage: no_window.sh PROGRAM MESSAGE_TEXT}
message_text=${2:?usage: no_window.sh PROGRAM MESSAGE_TEXT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$program")/background.bmp" "$work/" 2>/dev/null || true
(cd "$work" && exec env -u DISPLAY SDL_VIDEODRIVER=no-such-driver "$program" \
    </dev/null >"$work/stdout" 2>"$work/stderr")
status=$?
if [ $status -ne 1 ]; then
    echo "FAIL: exit code $status, expected 1"; cat "$work/stderr"; exit 1
fi
expected="quorrelin: $("$message_text" VideoDriverNotStarted no-such-driver "no-such-driver not available")"
if [ "$(cat "$work/stderr")" != "$expected" ]; then
    echo "FAIL: unexpected messages:"; cat "$work/stderr"; exit 1
fi
echo "PASS"
