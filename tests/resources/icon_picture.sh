#!/usr/bin/env bash
# The icon that tools/make_icon.cpp draws, decoded by icoutils and
# ImageMagick rather than by us: 16, 32, 48 and 256 pixels at 32 bits, the
# 256-pixel one stored as a PNG (as Windows Vista and later read it, 0 for
# its width and height in the directory), the others as bitmaps; corners
# transparent and the square opaque; the bitmaps' 1-bit mask (what older
# Windows draws with) transparent exactly where the alpha is below half; and
# the picture the right way up and round: sky blue at the top of the ring,
# meadow green at its bottom, the sun at the upper left.
# Usage: icon_picture.sh drawn.ico
set -u
ico=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

listing=$(icotool -l "$ico") || fail "icotool cannot read $ico"
echo "$listing"
sizes=$(sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' <<<"$listing" | tr '\n' ' ')
[ "$sizes" = "16x16x32 32x32x32 48x48x32 256x256x32 " ] || fail "images are '$sizes'"
icotool -x -o "$work" "$ico" || fail "icotool cannot decode $ico"

# The file's bytes, one decimal number per byte.
mapfile -t file < <(od -An -tu1 -v "$ico" | tr -s ' ' '\n' | sed '/^$/d')
le32() { echo $((file[$1] | file[$1 + 1] << 8 | file[$1 + 2] << 16 | file[$1 + 3] << 24)); }

index=0
for size in 16 32 48 256; do
    entry=$((6 + 16 * index))
    offset=$(le32 $((entry + 12)))
    # Its first bytes: a PNG's signature, or a BITMAPINFOHEADER's size, 40.
    signature=$(printf '%02x' "${file[@]:offset:4}")
    if ((size == 256)); then
        [ "${file[entry]} ${file[entry + 1]}" = "0 0" ] || fail "256: the directory says ${file[entry]} x ${file[entry + 1]}"
        [ "$signature" = 89504e47 ] || fail "256: not stored as a PNG (begins $signature)"
    else
        [ "${file[entry]} ${file[entry + 1]}" = "$size $size" ] || fail "${size}: the directory says ${file[entry]} x ${file[entry + 1]}"
        [ "$signature" = 28000000 ] || fail "${size}: not stored as a bitmap (begins $signature)"
    fi
    mapfile -t rgba < <(convert "$work"/*_${size}x${size}x32.png -depth 8 rgba:- | od -An -tu1 -v |
        tr -s ' ' '\n' | sed '/^$/d')
    [ "${#rgba[@]}" -eq $((size * size * 4)) ] || fail "${size}: decoded ${#rgba[@]} bytes"
    alpha() { echo "${rgba[$((($2 * size + $1) * 4 + 3))]}"; }

    for corner in "0 0" "$((size - 1)) 0" "0 $((size - 1))" "$((size - 1)) $((size - 1))"; do
        [ "$(alpha $corner)" -eq 0 ] || fail "${size}: corner ($corner) is not transparent"
    done
    # The square fills all but a margin of a pixel or so.
    half=$((size / 2)) near=$((size / 8)) far=$((size - 1 - size / 8))
    for inside in "$half $half" "$near $half" "$far $half" "$half $near" "$half $far"; do
        [ "$(alpha $inside)" -eq 255 ] || fail "${size}: ($inside) is not opaque"
    done

    # The mask follows the colour rows, bottom row first, rows padded to 32
    # bits; a PNG has none.
    mask=$((offset + 40 + size * size * 4))
    row_bytes=$(((size + 31) / 32 * 4))
    wrong=0
    ((size == 256)) || for ((y = 0; y < size; y++)); do
        for ((x = 0; x < size; x++)); do
            byte=${file[$((mask + (size - 1 - y) * row_bytes + x / 8))]}
            bit=$(((byte >> (7 - x % 8)) & 1))
            a=${rgba[$(((y * size + x) * 4 + 3))]}
            want=$((a < 128 ? 1 : 0))
            [ "$bit" -eq "$want" ] || wrong=$((wrong + 1))
        done
    done
    [ "$wrong" -eq 0 ] || fail "${size}: $wrong pixels of the mask disagree with the alpha"

    # Where the sky, the meadow and the sun are.
    sky_top=0 sky_bottom=0 meadow_top=0 meadow_bottom=0 sun_left=0 sun_right=0
    for ((y = 0; y < size; y++)); do
        for ((x = 0; x < size; x++)); do
            i=$(((y * size + x) * 4))
            r=${rgba[i]} g=${rgba[i + 1]} b=${rgba[i + 2]}
            third=$((3 * y / size))
            if ((b > 120 && b > r + 30 && b > g + 30)); then
                ((third == 0)) && sky_top=$((sky_top + 1))
                ((third == 2)) && sky_bottom=$((sky_bottom + 1))
            fi
            if ((g > 100 && g > r + 30 && g > b + 30)); then
                ((third == 0)) && meadow_top=$((meadow_top + 1))
                ((third == 2)) && meadow_bottom=$((meadow_bottom + 1))
            fi
            if ((r > 200 && g > 170 && b < 120 && y < half)); then
                ((x < half)) && sun_left=$((sun_left + 1)) || sun_right=$((sun_right + 1))
            fi
        done
    done
    echo "${size}: sky $sky_top top, $sky_bottom bottom; meadow $meadow_top top, $meadow_bottom bottom; sun $sun_left left, $sun_right right"
    ((sky_top > 0 && sky_bottom == 0)) || fail "${size}: the sky is not at the top only"
    ((meadow_bottom > 0 && meadow_top == 0)) || fail "${size}: the meadow is not at the bottom only"
    ((sun_left > 0 && sun_right == 0)) || fail "${size}: the sun is not at the upper left"
    index=$((index + 1))
done
echo "PASS"
