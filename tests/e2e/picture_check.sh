# shellcheck shell=bash
# Sourced by the two screenshot tests (the exe under Wine, the native
# program): checks two screenshots of the client area with frame_check, and
# that the same check refuses the first one turned upside down or with its red
# and blue swapped, so that a picture drawn that way could not pass.
#
#   check_screenshots CHECKER PICTURE.bmp SHOT-1.png SHOT-2.png WORK-DIR
# Ends the script with FAIL through session_fail (tools/lib/session.sh).

check_screenshots() {
  local checker=$1 picture=$2 first=$3 second=$4 work=$5 n
  convert "$picture" -depth 8 "ppm:$work/picture.ppm" || session_fail "cannot convert $picture"
  n=1
  for shot in "$first" "$second"; do
    convert "$shot" -depth 8 "ppm:$work/frame-$n.ppm" || session_fail "cannot convert $shot"
    n=$((n + 1))
  done
  echo "-- first screenshot"
  "$checker" "$work/frame-1.ppm" "$work/picture.ppm" || session_fail "first screenshot"
  echo "-- second screenshot, and the change"
  "$checker" "$work/frame-2.ppm" "$work/picture.ppm" "$work/frame-1.ppm" ||
    session_fail "second screenshot"

  # The square's place as the checker reports it: "square S px from (L, T)".
  local left top side
  read -r side left top < <("$checker" "$work/frame-1.ppm" "$work/picture.ppm" |
    sed -n -E 's/^client [0-9]+x[0-9]+, square ([0-9.]+) px from \(([0-9.-]+), ([0-9.-]+)\)$/\1 \2 \3/p')
  [ -n "$side" ] || session_fail "the checker did not say where the square is"
  local x y w h
  read -r x y w h < <(awk -v l="$left" -v t="$top" -v s="$side" 'BEGIN {
    x = int(l); y = int(t); printf "%d %d %d %d\n", x, y, int(l + s + 1) - x, int(t + s + 1) - y }')
  # Upside down about the square's own middle, so that only its content is
  # wrong; and red for blue over the whole shot.
  convert "$work/frame-1.ppm" \( +clone -crop "${w}x${h}+${x}+${y}" +repage -flip \) \
    -geometry "+${x}+${y}" -composite -depth 8 "ppm:$work/upside-down.ppm" ||
    session_fail "cannot turn the screenshot upside down"
  convert "$work/frame-1.ppm" -separate -swap 0,2 -combine -depth 8 "ppm:$work/swapped.ppm" ||
    session_fail "cannot swap the screenshot's channels"
  local wrong verdict wrongs=(upside-down swapped)
  # A picture that is the same upside down (one row, say) can only be told
  # apart by its channels.
  convert "$work/picture.ppm" -flip "ppm:$work/picture-flipped.ppm" ||
    session_fail "cannot turn the picture upside down"
  ! cmp -s "$work/picture.ppm" "$work/picture-flipped.ppm" || wrongs=(swapped)
  for wrong in "${wrongs[@]}"; do
    verdict=$("$checker" "$work/$wrong.ppm" "$work/picture.ppm")
    if [ $? -eq 0 ] || ! grep -q "^FAIL: pixels in the square are neither black nor the picture's colour$" <<<"$verdict"; then
      echo "$verdict"
      session_fail "the check did not refuse the screenshot $wrong"
    fi
    echo "-- the screenshot $wrong: refused ($(tail -n 1 <<<"$verdict"))"
  done
}
