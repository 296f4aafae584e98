#!/usr/bin/env bash
# Paths as long as the system takes: a PNG and a BMP (the program's own
# reader's) 30 folders deep (600 bytes) and a JPEG in folders named
# "Fotos Öl" (more than 255 bytes, fewer characters) open and draw. A missing picture that deep is refused with its whole path
# on standard error, and its box, wrapped and shortened, fits the screen.
#
#   long_paths.sh PROGRAM BACKGROUND
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display

# nested TOP FOLDER BYTES NAME: FOLDER under TOP, again and again, the file
# NAME at the end, BYTES long in all.
nested() {
  local path=$1 folder=$2 bytes=$3 name=$4
  while [ $(($(printf '%s' "$path/$folder/$name" | wc -c) + ${#folder} + 1)) -le "$bytes" ]; do
    path=$path/$folder
  done
  local fill=$((bytes - $(printf '%s' "$path/$name" | wc -c) - 1))
  path=$path/$(printf "%${fill}s" "" | tr ' ' d)
  printf '%s/%s' "$path" "$name"
}

deep=$(nested "$E2E_WORK" holiday-2026 600 sky.png)
deepBmp=$(nested "$E2E_WORK" holiday-2026 600 sky.bmp)
umlaut=$(nested "$E2E_WORK" "Fotos Öl" 300 Öl.jpg)
for row in "$deep|600" "$deepBmp|600" "$umlaut|300"; do
  picture=${row%|*}
  [ "$(printf '%s' "$picture" | wc -c)" -eq "${row#*|}" ] || session_fail "the path is not ${row#*|} bytes"
  mkdir -p "$(dirname "$picture")"
  case $picture in
    *.bmp) must cp "$E2E_BACKGROUND" "$picture" ;;
    *) must convert "$E2E_BACKGROUND" "$picture" ;;
  esac
  echo "-- $(printf '%s' "$picture" | wc -c) bytes, $(printf '%s' "$picture" | wc -m) characters"
  e2e_start_program with-picture "$picture"
  e2e_wait_running
  e2e_escape_ends "$E2E_WINDOW"
done

echo "-- a missing picture that deep: the box fits the screen"
missing=${deep%.png}-gone.png
e2e_start_program with-picture "$missing"
must session_wait_window "^Quorrelin$"
box=$SESSION_WINDOW
must session_window_shot "$box" "$E2E_KEEP/long-path-box.png"
# size WINDOW: its width and height, as xwininfo tells them.
size() { xwininfo "$@" | sed -n -E 's/^ *(Width|Height): ([0-9]+)$/\2/p' | tr '\n' ' '; }
read -r width height <<<"$(size -id "$box")"
read -r screenWidth screenHeight <<<"$(size -root)"
echo "box $width x $height on a screen of $screenWidth x $screenHeight"
# About 60 characters a line: well within half of this screen.
[ "$width" -le $((screenWidth / 2)) ] || session_fail "the box is $width px wide"
[ "$height" -le $((screenHeight / 2)) ] || session_fail "the box is $height px high"
must session_dismiss_box "$box"
must session_wait_exit 10
must session_expect_status 1
[ "$(cat "$E2E_WORK/program.err")" = "quorrelin: $missing: No such file or directory" ] ||
  session_fail "standard error does not name the whole path"
echo "PASS"
