#!/usr/bin/env bash
# Writes what ImageMagick decodes from every file of the BMP suite, for the
# suite test to compare the reader with: NAME.size ("width height") and
# NAME.rgb (8-bit RGB, top row first, packed) under the output folder, for
# each file ImageMagick can read. Run on the build machine, so that the test
# program needs no ImageMagick of its own (under Wine it has none).
#
#   tests/texture/bmpsuite_reference.sh SUITE OUTPUT
set -uo pipefail
suite=${1:?usage: bmpsuite_reference.sh SUITE OUTPUT}
out=${2:?usage: bmpsuite_reference.sh SUITE OUTPUT}
command -v convert >/dev/null || { echo "ImageMagick's convert is missing (tools/setup.sh installs it)" >&2; exit 1; }
[ -d "$suite" ] || { echo "the BMP suite is missing at $suite" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
count=0
while IFS= read -r -d '' file; do
  name=${file#"$suite"/}
  mkdir -p "$out/$(dirname "$name")"
  # A file ImageMagick refuses gets no reference; the test says whether it
  # needed one.
  if size=$(convert "$file" -format '%w %h' info: 2>/dev/null) &&
     convert "$file" -depth 8 "rgb:$out/$name.rgb" 2>/dev/null; then
    printf '%s' "$size" >"$out/$name.size"
    count=$((count + 1))
  else
    rm -f "$out/$name.rgb"
  fi
done < <(find "$suite" -name '*.bmp' -type f -print0 | sort -z)
echo "$count references in $out"
[ "$count" -gt 0 ]
