#!/usr/bin/env bash
# Runs a Windows program under Wine (in a session already set up by
# tools/wine-session.sh) and answers its message boxes like a user: each box
# is read with read_box.exe, printed as one line, and dismissed with the
# Return key through xdotool. Prints "exit=<code>" when the program has
# ended, or "timeout" (and ends it) after the given number of seconds. Once
# the demo's title reports frames with no box in front of it, it prints
# "running title=[...]" and presses Escape, as a user would to leave.
#
#   drive_boxes.sh <read_box.exe> <seconds> <working directory> <program.exe> [argument]
set -uo pipefail
reader=$1 seconds=$2 workdir=$3 program=$4
argument=${5:-}

cd "$workdir" || exit 2
if [ -n "$argument" ]; then
  wine "$program" "$argument" </dev/null >/dev/null 2>&1 &
else
  wine "$program" </dev/null >/dev/null 2>&1 &
fi
pid=$!
deadline=$((SECONDS + seconds))

dismiss() {
  local caption=$1 window
  for window in $(xdotool search --name "^${caption}\$" 2>/dev/null); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers Return 2>/dev/null || true
  done
}

seen=""
escaped=""
while kill -0 "$pid" 2>/dev/null; do
  if [ $SECONDS -ge $deadline ]; then
    echo "timeout"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
  fi
  boxes=$(wine "$reader" 2>/dev/null | tr -d '\r')
  if [ -z "$boxes" ]; then
    # Frames are drawn once the title counts some; until then a box may
    # still be on its way (the title reads 0 FPS behind the boxes, whose
    # modal loop lets the timer tick), and Escape would close it.
    demo=$(xdotool search --name '^Quorrelin by Orbelund   \[[1-9]' 2>/dev/null | head -1)
    if [ -n "$demo" ]; then
      [ -z "$escaped" ] && echo "running title=[$(xdotool getwindowname "$demo" 2>/dev/null)]"
      escaped=1
      xdotool windowfocus --sync "$demo" 2>/dev/null
      xdotool key Escape 2>/dev/null
    fi
    sleep 0.2
    seen=""
    continue
  fi
  # A box stays up until the key reaches it; print each one once.
  if [ "$boxes" != "$seen" ]; then
    echo "$boxes"
    seen=$boxes
  fi
  while read -r line; do
    caption=$(sed -n 's/^box caption=\[\([^]]*\)\].*/\1/p' <<<"$line")
    [ -n "$caption" ] && dismiss "$caption"
  done <<<"$boxes"
  sleep 0.3
done
wait "$pid"
echo "exit=$?"
