#!/usr/bin/env bash
# The native program's icons, as the desktop's hicolor theme holds them,
# decoded by ImageMagick rather than by us: one PNG at each size, SIZE x SIZE
# with 8-bit RGBA; corners transparent and the square's middle opaque; at
# 16, 32 and 48 pixels the very images of the exe's icon (decoded by
# icotool); the larger ones that picture the right way up, so that, scaled
# down to 48 pixels, each is close to the 48-pixel image; and all of them
# together under 64 KiB, which only compressed image data gives.
# Usage: icon_pngs.sh THEME_FOLDER drawn.ico
set -u
theme=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

icotool -x -o "$work" "$ico" || fail "icotool cannot decode $ico"
total=0
for size in 16 32 48 64 128 256; do
    png=$theme/${size}x${size}/apps/quorrelin.png
    [ -f "$png" ] || fail "no $png"
    total=$((total + $(stat -c %s "$png")))
    read -r format width height depth < <(identify -format '%m %w %h %z\n' "$png")
    echo "${size}: $format ${width}x${height}, $depth bits, $(file -b "$png")"
    [ "$format $width $height $depth" = "PNG $size $size 8" ] || fail "$png is $format ${width}x${height} at $depth bits"
    file -b "$png" | grep -q "8-bit/color RGBA" || fail "$png is not 8-bit RGBA"
    alpha() { convert "$png" -alpha extract -format "%[fx:int(255*p{$1,$2})]" info:; }
    [ "$(alpha 0 0)" -eq 0 ] && [ "$(alpha $((size - 1)) $((size - 1)))" -eq 0 ] ||
        fail "${size}: a corner is not transparent"
    [ "$(alpha $((size / 2)) $((size / 2)))" -eq 255 ] || fail "${size}: the middle is not opaque"
done
echo "all PNGs: $total bytes"
((total < 64 * 1024)) || fail "the PNGs take $total bytes, not under 64 KiB"
for size in 16 32 48 256; do
    differ=$(compare -metric AE "$theme/${size}x${size}/apps/quorrelin.png" \
        "$work"/*_${size}x${size}x32.png null: 2>&1)
    [ "$differ" = 0 ] || fail "${size}: $differ pixels differ from the exe's icon"
done
# Over mid grey, so that the alpha counts too; compare's normalised RMSE.
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }
reference=$work/reference.ppm
convert "$work"/*_48x48x32.png -background gray50 -alpha remove -alpha off "$reference"
for size in 64 128 256; do
    png=$theme/${size}x${size}/apps/quorrelin.png
    convert "$png" -filter box -resize 48x48 -background gray50 -alpha remove -alpha off "$work/scaled.ppm"
    convert "$png" -flip -filter box -resize 48x48 -background gray50 -alpha remove -alpha off "$work/flipped.ppm"
    error=$(rmse "$work/scaled.ppm" "$reference")
    flipped=$(rmse "$work/flipped.ppm" "$reference")
    echo "${size}: scaled to 48 differs by $error (RMSE); turned upside down, by $flipped"
    awk -v e="$error" -v f="$flipped" 'BEGIN { exit !(e < 0.05 && f > 3 * e) }' ||
        fail "${size}: not the 48-pixel picture scaled up"
done
echo "PASS"
