#!/usr/bin/env bash
# Pictures of every shape and colour model, made here with ImageMagick: a
# photo of 3:2 with a disc in its middle, narrow ones either way (16 x 600), a
# CMYK JPEG as print workflows save it (Adobe's inverted inks) and a TGA,
# each shown upright, in true colours and in its proportions: the square
# shows its middle square (ImageMagick's crop of it is the reference), so
# the disc comes out round. The photo's screenshot held against the whole
# photo, as it would show stretched to the square (the disc an ellipse), is
# refused.
#
#   picture_shapes.sh PROGRAM BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
e2e_start_display
shapes=$E2E_WORK/shapes
mkdir -p "$shapes"
must convert -size 600x400 gradient:red-blue -fill yellow -draw 'circle 300,200 300,60' \
  "$shapes/photo-3x2.png"
# Narrow ones show their middle 16 x 16: an orange core, which swapped
# channels change, in a border of a colour they keep (a picture of one
# colour could not tell them apart). The border is the colour all round,
# so that the texture's wrapping at its edges blends it with itself.
must convert -size 16x600 'xc:rgb(200,50,200)' -fill orange -draw 'rectangle 4,296 11,303' \
  "$shapes/narrow-16x600.png"
must convert "$shapes/narrow-16x600.png" -rotate 90 "$shapes/narrow-600x16.png"
must convert "$E2E_BACKGROUND" -colorspace CMYK -quality 98 "$shapes/cmyk.jpg"
# A TGA with its rows top row first, as it says (ImageMagick's own default
# writes them so but marks them bottom row first).
must convert "$E2E_BACKGROUND" -orient TopLeft "$shapes/picture.tga"
[ "$(identify -format '%[colorspace]' "$shapes/cmyk.jpg")" = CMYK ] ||
  session_fail "ImageMagick did not write a CMYK JPEG"
for picture in "$shapes"/*; do
  name=$(basename "$picture")
  read -r width height < <(identify -format '%w %h\n' "$picture")
  reference=$picture
  if [ "$width" != "$height" ]; then
    side=$((width < height ? width : height))
    reference=$E2E_WORK/middle-${name%.*}.png
    must convert "$picture" -gravity center -crop "${side}x${side}+0+0" +repage "$reference"
  fi
  e2e_expect_picture_shown with-picture "$3" "$picture" "${name%.*}" "$reference"
done

echo "-- photo-3x2: the screenshot against the photo stretched to the square"
must convert "$E2E_KEEP/photo-3x2-1.png" -depth 8 "ppm:$E2E_WORK/photo-shot.ppm"
must convert "$shapes/photo-3x2.png" -depth 8 "ppm:$E2E_WORK/photo-whole.ppm"
if verdict=$("$3" "$E2E_WORK/photo-shot.ppm" "$E2E_WORK/photo-whole.ppm"); then
  echo "$verdict"
  session_fail "the photo's screenshot passed as the photo stretched to the square"
fi
grep -q "^FAIL: pixels in the square are neither black nor the picture's colour$" <<<"$verdict" ||
  { echo "$verdict"; session_fail "the stretched photo was refused for another reason"; }
echo "-- refused: $(grep '^inside:' <<<"$verdict")"
echo "PASS"
