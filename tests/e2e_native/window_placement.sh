#!/usr/bin/env bash
# Placed as a desktop's windows are, under a window manager (openbox): three
# programs started at once get three windows where the window manager puts
# them, not one exactly over another, each 800 x 600 with its frame; on a
# 640 x 480 screen, smaller than the window, the window, frame and all, lies
# wholly on the screen.
#
#   window_placement.sh PROGRAM BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$@"
command -v openbox >/dev/null || session_fail "no openbox (install openbox)"

# start_screen SIZE: a display of that size with openbox running on it.
start_screen() {
  must session_start_display 150 -screen 0 "${1}x24"
  openbox --sm-disable </dev/null >/dev/null 2>&1 &
  session_on_exit "session_stop_pid $!"
  session_until 20 wm_ready || session_fail "the window manager did not start on $1"
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# The demo's windows on the screen, drawing or paused (one covered whole by
# another rests), one a line: under a window manager they are not children
# of the root, so xdotool finds them.
demo_windows() {
  local window
  for window in $(xdotool search --onlyvisible --name "^$QUORRELIN_TITLE" 2>/dev/null); do
    echo "$window"
  done
}
# As many windows as programs, each past its first tick: framed and fitted.
all_shown() {
  local window count=0
  for window in $(demo_windows); do
    [ "$(session_title "$window")" != "$QUORRELIN_TITLE" ] || return 1
    count=$((count + 1))
  done
  [ "$count" -eq "$1" ]
}

# outer WINDOW: "x y width height" of the window with its frame, from the
# client's place on the screen and the frame's extents (_NET_FRAME_EXTENTS: left, right,
# top, bottom).
outer() {
  local x y width height left right top bottom
  read -r x y width height <<<"$(xwininfo -id "$1" |
    sed -n -E 's/^ *(Absolute upper-left X|Absolute upper-left Y|Width|Height): *(-?[0-9]+)$/\2/p' | tr '\n' ' ')"
  read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS |
    sed -n -E 's/^.*= *([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+)$/\1 \2 \3 \4/p')"
  [ -n "${bottom:-}" ] || session_fail "window $1 has no frame's extents"
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
# on_screen X Y WIDTH HEIGHT SCREEN_WIDTH SCREEN_HEIGHT
on_screen() { [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ]; }

echo "-- three at once, 1280 x 1024"
start_screen 1280x1024
cp "$E2E_BACKGROUND" "$E2E_WORK/background.bmp"
for n in 1 2 3; do
  session_start_program "$E2E_WORK" "$E2E_WORK/program-$n" "$E2E_PROGRAM" background.bmp
done
session_until 60 all_shown 3 || session_fail "not three demo windows past their first tick: $(demo_windows | wc -l)"
places=()
for window in $(demo_windows); do
  place=$(outer "$window")
  echo "window $window, with its frame: $place"
  # shellcheck disable=SC2086 # the four numbers are meant to split
  on_screen $place 1280 1024 || session_fail "window $window is not wholly on the screen: $place"
  # 800 x 600 with its frame, as the manual page says.
  [ "${place#* * }" = "800 600" ] || session_fail "window $window is not 800 x 600 with its frame: $place"
  places+=("${place% * *}")
done
[ "$(printf '%s\n' "${places[@]}" | sort -u | wc -l)" -eq 3 ] ||
  session_fail "the three windows do not stand in three places: ${places[*]}"
for window in $(demo_windows); do session_hold_key "$window" Escape; done

echo "-- a 640 x 480 screen"
start_screen 640x480
e2e_start_program with-picture
session_until 60 all_shown 1 || session_fail "no demo window past its first tick"
window=$(demo_windows)
place=$(outer "$window")
echo "window $window, with its frame: $place"
# The frame is taken off the inside once the window manager tells it.
fits() {
  place=$(outer "$window")
  # shellcheck disable=SC2086 # the four numbers are meant to split
  on_screen $place 640 480
}
session_until 10 fits || session_fail "the window is not wholly on the 640 x 480 screen: $place"
e2e_escape_ends "$window"
echo "PASS"
