#!/usr/bin/env bash
# Photographs the real exe running under Wine for the README: a screenshot
# of its window and a short animated GIF. Not a test.
#
#   tools/wine-session.sh must be sourced by the caller, for example:
#   (source tools/wine-session.sh; bash tests/e2e/record_pictures.sh \
#        build/windows/bin/quorrelin.exe build/windows/bin/background.bmp docs)
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
out=$3
frames=${FRAMES:-40}
mkdir -p "$out" "$E2E_WORK/frames"
e2e_start_program
e2e_wait_running
window=$E2E_WINDOW
# The whole window, Wine's frame and caption included.
must session_window_shot "$window" "$out/screenshot.png"
# The GIF's frames about 30 ms apart, as the eye would see them.
for i in $(seq -w 1 "$frames"); do
  must session_window_shot "$window" "$E2E_WORK/frames/$i.png"
  sleep 0.03
done
# Half size and a shared palette keep the file small enough for a README.
convert -delay 8 -loop 0 "$E2E_WORK"/frames/*.png -resize 50% +dither -colors 96 -layers Optimize \
  "$out/demo.gif"
e2e_key_ends "$window" Escape
ls -l "$out/screenshot.png" "$out/demo.gif"
