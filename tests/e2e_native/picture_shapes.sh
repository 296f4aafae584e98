#!/usr/bin/env bash
# Pictures of every shape and colour model, made here with ImageMagick: 1 and
# 2 pixels thin either way (gradients, so that a colour out of place shows),
# a CMYK JPEG as print workflows save it (Adobe's inverted inks) and a TGA,
# each shown upright and in true colours.
#
#   picture_shapes.sh PROGRAM BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
e2e_start_display
shapes=$E2E_WORK/shapes
mkdir -p "$shapes"
must convert -size 1x600 gradient:red-blue "$shapes/thin-1x600.png"
must convert -size 2x600 gradient:yellow-navy "$shapes/thin-2x600.png"
must convert -size 1x600 gradient:red-cyan -rotate 90 "$shapes/thin-600x1.png"
must convert "$E2E_BACKGROUND" -colorspace CMYK -quality 98 "$shapes/cmyk.jpg"
# A TGA with its rows top row first, as it says (ImageMagick's own default
# writes them so but marks them bottom row first).
must convert "$E2E_BACKGROUND" -orient TopLeft "$shapes/picture.tga"
[ "$(identify -format '%[colorspace]' "$shapes/cmyk.jpg")" = CMYK ] ||
  session_fail "ImageMagick did not write a CMYK JPEG"
for picture in "$shapes"/*; do
  name=$(basename "$picture")
  e2e_expect_picture_shown with-picture "$3" "$picture" "${name%.*}"
done
echo "PASS"
