#!/usr/bin/env bash
# What Explorer and the file's properties show of quorrelin.exe, read back
# with icoutils: one icon group, holding the images of our icon at 16, 32,
# 48 and 256 pixels, 32 bits each; a version resource whose fixed numbers and
# strings carry the project's version and the product name.
# Usage: exe_resources.sh quorrelin.exe version drawn.ico
set -u
exe=$1
version=$2
drawn=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

listing=$(wrestool -l "$exe") || fail "wrestool cannot read $exe"
echo "$listing"

# Icon: exactly one group, so it is the one Explorer shows.
groups=$(grep -c 'type=group_icon' <<<"$listing")
[ "$groups" -eq 1 ] || fail "expected one icon group, found $groups"
wrestool -x -t 14 -o "$work" "$exe" || fail "cannot extract the icon group"
ico=$(ls "$work"/*.ico)
sizes=$(icotool -l "$ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' | sort -n | tr '\n' ' ')
echo "icon images: $sizes"
[ "$sizes" = "16x16x32 32x32x32 48x48x32 256x256x32 " ] || fail "icon images are '$sizes'"
# And they are the pictures the icon tool drew, pixel for pixel.
mkdir "$work/exe" "$work/drawn"
icotool -x -o "$work/exe" "$ico" && icotool -x -o "$work/drawn" "$drawn" || fail "icotool cannot decode"
for size in 16 32 48 256; do
    a=$(ls "$work"/exe/*_${size}x${size}x32.png) b=$(ls "$work"/drawn/*_${size}x${size}x32.png)
    cmp -s "$a" "$b" || fail "the ${size}x${size} image differs from the drawn icon"
done

# Version: the strings, key then value, as UTF-16 text.
[ "$(grep -c 'type=version' <<<"$listing")" -eq 1 ] || fail "no version resource"
wrestool -x --raw -t 16 "$exe" >"$work/version.res" || fail "cannot extract the version resource"
value() { strings -n 1 -el "$work/version.res" | sed -n "/^$1\$/{n;p;q}"; }
for key in ProductName FileVersion ProductVersion FileDescription LegalCopyright; do
    echo "$key: $(value $key)"
done
[ "$(value ProductName)" = Quorrelin ] || fail "ProductName is '$(value ProductName)'"
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion is '$(value FileVersion)', not $version"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion is '$(value ProductVersion)', not $version"
[ -n "$(value FileDescription)" ] || fail "no FileDescription"

# The fixed part: after the signature 0xFEEF04BD, the structure version,
# then file version high and low words, product version high and low
# (each as major << 16 | minor), all little-endian.
hex=$(od -An -tx1 -v "$work/version.res" | tr -d ' \n')
rest=${hex#*bd04effe}
[ "$rest" != "$hex" ] || fail "no fixed version block"
word() { local w=${rest:$(($1 * 8)):8}; echo $((16#${w:6:2}${w:4:2}${w:2:2}${w:0:2})); }
IFS=. read -r major minor patch tweak <<<"$version"
expect_ms=$(((${major:-0} << 16) | ${minor:-0}))
expect_ls=$(((${patch:-0} << 16) | ${tweak:-0}))
echo "fixed: file $(word 1) $(word 2), product $(word 3) $(word 4); expected $expect_ms $expect_ls"
[ "$(word 1)" -eq "$expect_ms" ] && [ "$(word 2)" -eq "$expect_ls" ] || fail "FILEVERSION is not $version"
[ "$(word 3)" -eq "$expect_ms" ] && [ "$(word 4)" -eq "$expect_ls" ] || fail "PRODUCTVERSION is not $version"
echo "PASS"
