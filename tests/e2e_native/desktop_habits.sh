#!/usr/bin/env bash
# The habits of a desktop program, under a window manager (openbox) as on
# every desktop: the window carries the program's icon (_NET_WM_ICON, the
# same pixels as the 64 x 64 icon of the desktop's menu); F11 and Alt+Enter
# make it fill the screen, the picture drawn at that size (the screenshot
# check), and again bring it back to its size, the picture drawn again.
#
#   desktop_habits.sh PROGRAM BACKGROUND FRAME_CHECK ICON_PNG
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
check=$3
icon=$4
e2e_start_display
command -v openbox >/dev/null || session_fail "no openbox (install openbox)"
openbox --sm-disable </dev/null >/dev/null 2>&1 &
session_on_exit "session_stop_pid $!"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
session_until 20 wm_ready || session_fail "the window manager did not start"

e2e_start_program with-picture
# The window manager puts the window into a frame of its own: not a child of
# the root window, as session_wait_running looks for.
found() { window=$(xdotool search --name "^$QUORRELIN_TITLE" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
session_until 60 found || session_fail "no window of the demo's"
must session_wait_frames "$window"

echo "-- the icon"
# As cardinals: width, height, then each pixel as alpha, red, green, blue.
xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
  sed -e 's/^[^=]*= *//' | tr ',' '\n' | tr -d ' ' >"$E2E_WORK/icon-set"
{
  echo 64
  echo 64
  convert "$icon" -depth 8 txt:- | sed -n -E 's/^[0-9]+,[0-9]+: \(([0-9]+),([0-9]+),([0-9]+),([0-9]+)\).*/\1 \2 \3 \4/p' |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$E2E_WORK/icon-drawn"
[ "$(wc -l <"$E2E_WORK/icon-drawn")" -eq $((2 + 64 * 64)) ] || session_fail "cannot read $icon"
cmp -s "$E2E_WORK/icon-set" "$E2E_WORK/icon-drawn" ||
  session_fail "_NET_WM_ICON is not the program's 64 x 64 icon ($(head -c 80 "$E2E_WORK/icon-set" | tr '\n' ' '))"

# geometry: the client area's width and height.
geometry() { xwininfo -id "$window" | sed -n -E 's/^ *(Width|Height): ([0-9]+)$/\2/p' | tr '\n' ' '; }
read -r screenWidth screenHeight <<<"$(xwininfo -root | sed -n -E 's/^ *(Width|Height): ([0-9]+)$/\2/p' | tr '\n' ' ')"
read -r width height <<<"$(geometry)"
sized() { [ "$(geometry)" = "$1 $2 " ]; }

# The check with the viewport the whole client area, as the scene follows
# the size changes.
printf '#!/bin/sh\nexec "%s" --viewport=client "$@"\n' "$check" >"$E2E_WORK/check-client"
chmod +x "$E2E_WORK/check-client"

convert "$E2E_BACKGROUND" -depth 8 "ppm:$E2E_WORK/picture.ppm" || session_fail "cannot convert"

# The window has its new size a moment before the program has drawn at it:
# until then a screenshot shows the last frame of the old size. So the check
# is waited for: a screenshot of the client area into NAME-1.png, again,
# until the check passes it; at the deadline the last verdict is the failure.
passes() {
  session_client_shot "$window" "$E2E_KEEP/$1-1.png" || return 1
  convert "$E2E_KEEP/$1-1.png" -depth 8 "ppm:$E2E_WORK/shot.ppm" || return 1
  "$E2E_WORK/check-client" "$E2E_WORK/shot.ppm" "$E2E_WORK/picture.ppm" >"$E2E_WORK/verdict" 2>&1
}

# drawn NAME: the picture drawn at the window's size passes the check; the
# first time in full (a second screenshot, the check's own refusals).
drawn() {
  if ! session_until 20 passes "$1"; then
    cat "$E2E_WORK/verdict"
    session_fail "$1: no screenshot at $(geometry | awk '{ print $1 " x " $2 }') passed the check within 20 s (the last: $E2E_KEEP/$1-1.png)"
  fi
  if [ "$1" = F11-fullscreen ]; then
    must session_wait_new_picture "$window" "$E2E_KEEP/$1-1.png" "$E2E_KEEP/$1-2.png" 2000
    check_screenshots "$E2E_WORK/check-client" "$E2E_BACKGROUND" "$E2E_KEEP/$1-1.png" \
      "$E2E_KEEP/$1-2.png" "$E2E_WORK"
  fi
}

for keys in F11 alt+Return; do
  echo "-- $keys: the screen, ${screenWidth} x ${screenHeight}"
  must session_activate "$window"
  xdotool key "$keys"
  session_until 10 sized "$screenWidth" "$screenHeight" || session_fail "$keys: $(geometry)"
  drawn "$keys-fullscreen"
  echo "-- $keys again: ${width} x ${height}"
  must session_activate "$window"
  xdotool key "$keys"
  session_until 10 sized "$width" "$height" || session_fail "$keys again: $(geometry)"
  drawn "$keys-back"
done
e2e_escape_ends "$window"
echo "PASS"
