#!/usr/bin/env bash
# A message storm at quorrelin.exe under Wine: thousands of key presses and
# releases (never Escape), mouse moves, window resizes through xdotool, and
# minimise/restore and focus changes from a helper inside Wine, all while the
# demo runs. Afterwards the title must still report frames, the picture's
# square must sit centred in the final window at its new size (so the
# resizes reached ResizeScene), and Escape must end the demo with exit code 0.
#
#   tests/reliability/storm.sh [key presses=2000] [windows build dir=build/windows]
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
presses=${1:-2000}
build=${2:-build/windows}
helpers=$build/tests/reliability
for needed in "$build/bin/quorrelin.exe" "$helpers/storm_window.exe" "$helpers/sample_process.exe"; do
  [ -f "$needed" ] || { echo "missing $needed: build the Windows build first" >&2; exit 2; }
done
source tests/reliability/demo_under_wine.sh
scratch=$(mktemp -d -t quorrelin-storm.XXXXXX)
session_on_exit "rm -rf '$scratch'"

# The square's box, as "width height centre-x centre-y" relative to the
# window, from the brightest of several screenshots (the tumbling outline
# shows a different part of the square in each).
square_box() {
  local geometry x y w h i
  geometry=$(xdotool getwindowgeometry --shell "$demo_window")
  x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  for i in $(seq 1 10); do
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$scratch/shot$i.png" 2>/dev/null
    sleep 0.3
  done
  convert "$scratch"/shot*.png -evaluate-sequence max -fuzz 6% -format '%@' info: |
    awk -F'[x+]' -v w="$w" -v h="$h" '{ printf "%d %d %d %d %d %d\n", $1, $2, $3 + $1 / 2, $4 + $2 / 2, w, h }'
  rm -f "$scratch"/shot*.png
}

# Checks that the box sits at the client's centre, as tall as it should be.
check_box() {
  local label=$1 box=$2
  awk -v label="$label" '{
    bw = $1; bh = $2; cx = $3; cy = $4; w = $5; h = $6
    printf "%s: window %dx%d, square %dx%d centred at %d,%d\n", label, w, h, bw, bh, cx, cy
    ok = (cx > w * 0.42 && cx < w * 0.58 && cy > h * 0.42 && cy < h * 0.58 && bh > h * 0.45 && bh < h * 0.8)
    if (!ok) print "FAIL: the square does not follow the window size"
    exit !ok
  }' <<<"$box"
}

# The title moves on to a new frame-rate report: still drawing and ticking.
title_reports_frames() {
  local status=0
  demo_new_title 10 || status=1
  echo "title: $demo_title_before / $SESSION_TITLE"
  return $status
}

status=0
demo_start "$build" || exit 1
check_box "before" "$(square_box)" || status=1
title_reports_frames || { echo "FAIL: no frames before the storm"; status=1; }

echo "== storm: $presses key presses and releases, mouse moves, resizes, minimise/restore, focus"
keys=(a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 space Return Tab
      BackSpace Left Right Up Down Shift_L Control_L F1 F2 F3 F4 F5 F6 F7 F8 F9 Home End)
(
  xdotool windowfocus "$demo_window" 2>/dev/null
  sent=0
  while [ $sent -lt "$presses" ]; do
    batch=()
    for _ in $(seq 1 50); do
      key=${keys[$((RANDOM % ${#keys[@]}))]}
      batch+=(keydown --delay 1 "$key" keyup --delay 1 "$key")
    done
    xdotool "${batch[@]}" 2>/dev/null
    sent=$((sent + 50))
  done
  echo "$sent" >"$scratch/keys"
) &
keys_pid=$!
(
  moves=0
  for _ in $(seq 1 40); do
    batch=()
    for _ in $(seq 1 25); do batch+=(mousemove $((RANDOM % 780 + 10)) $((RANDOM % 560 + 30))); done
    xdotool "${batch[@]}" 2>/dev/null
    moves=$((moves + 25))
  done
  echo "$moves" >"$scratch/moves"
) &
moves_pid=$!
resizes=0
for size in 640x480 300x200 1000x700 120x90 792x573 500x350 1x1 900x300 300x900 640x480; do
  xdotool windowsize "$demo_window" "${size%x*}" "${size#*x}" 2>/dev/null
  resizes=$((resizes + 1))
  sleep 0.2
done
storm_counts=$(wine "$helpers/storm_window.exe" 20 2>/dev/null | tr -d '\r')
wait "$keys_pid" "$moves_pid"
xdotool windowsize "$demo_window" 500 400
resizes=$((resizes + 1))
echo "sent: $(cat "$scratch/keys") key presses (each a down and an up), $(cat "$scratch/moves") mouse moves, $resizes resizes, $storm_counts"

echo "== after the storm"
kill -0 "$demo_pid" 2>/dev/null || { echo "FAIL: the demo is gone"; exit 1; }
title_reports_frames || { echo "FAIL: the title stopped reporting frames"; status=1; }
check_box "after" "$(square_box)" || status=1
demo_stop
echo "exit code after Escape: $demo_exit"
[ "$demo_exit" -eq 0 ] || status=1
if [ $status -eq 0 ]; then echo "storm passed"; else echo "storm FAILED"; fi
exit $status
