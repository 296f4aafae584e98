#!/usr/bin/env bash
# Peak memory (resident set, as /usr/bin/time reports it) of the native
# program reading small hostile pictures made here, each a few dozen bytes
# whose header claims a huge picture: a TIFF, a lossless and a lossy WebP,
# an SVG, a GIF and a PNG; and GIFs with a few bytes changed, given as
# files. The picture is read before any window opens, so each runs without
# a display: a picture it takes then ends at "No display is reachable".
# Prints one line per file: its size, the peak, the exit code and the
# program's first line.
#
#   bench/memory/hostile_peaks.sh BIN-DIR [MORE-FILES...]
# e.g. bench/memory/hostile_peaks.sh build/release/bin fuzz/seeds-picture/mutated-*.gif
set -uo pipefail
bin=$(cd "${1:?the folder of the quorrelin to measure}" && pwd)
shift
work=$(mktemp -d -t quorrelin-hostile.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Little-endian 16 and 32 bits, as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
be32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }
# One TIFF directory entry: tag, type (3 SHORT, 4 LONG), one value.
entry() { printf '%s%s%s%s' "$(le16 "$1")" "$(le16 "$2")" "$(le32 1)" "$(le32 "$3")"; }

# A TIFF of side x side grey pixels in one uncompressed strip that the file
# does not hold.
tiff() {
  local side=$1
  printf '%b' "II*\\x00$(le32 8)$(le16 9)$(entry 256 4 "$side")$(entry 257 4 "$side")$(entry 258 3 8)$(entry 259 3 1)$(entry 262 3 1)$(entry 273 4 122)$(entry 277 3 1)$(entry 278 4 "$side")$(entry 279 4 $((side * side)))$(le32 0)"
}
# A lossless WebP (VP8L) of width x height, its pixels a few stray bytes.
webp_lossless() {
  local bits=$(($1 - 1 | ($2 - 1) << 14))
  printf '%b' "RIFF$(le32 30)WEBPVP8L$(le32 17)\\x2f$(le32 $bits)\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
}
# A lossy WebP (VP8) key frame of width x height, no more than its header.
webp_lossy() {
  printf '%b' "RIFF$(le32 38)WEBPVP8 $(le32 18)\\x10\\x02\\x00\\x9d\\x01\\x2a$(le16 "$1")$(le16 "$2")\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
}
# A GIF whose screen is width x height, its one image as large, its pixels
# cut short.
gif() {
  printf '%b' "GIF89a$(le16 "$1")$(le16 "$2")\\x80\\x00\\x00\\x00\\x00\\x00\\xff\\xff\\xff,\\x00\\x00\\x00\\x00$(le16 "$1")$(le16 "$2")\\x00\\x02\\x02\\x44\\x01\\x00;"
}
# The CRC-32 of the bytes printf makes of the escapes in $1 (a PNG chunk's
# type and data), bit by bit.
crc32() {
  local crc=$((0xFFFFFFFF)) byte
  for byte in $(printf '%b' "$1" | od -An -v -tu1); do
    crc=$((crc ^ byte))
    for _ in 1 2 3 4 5 6 7 8; do
      crc=$(((crc >> 1) ^ (0xEDB88320 & -(crc & 1))))
    done
  done
  be32 $((crc ^ 0xFFFFFFFF))
}
# A PNG header (IHDR) of width x height, then an IDAT chunk of a few bytes.
png() {
  local header
  header="IHDR$(be32 "$1")$(be32 "$2")\\x08\\x02\\x00\\x00\\x00"
  printf '%b' "\\x89PNG\\r\\n\\x1a\\n$(be32 13)$header$(crc32 "$header")$(be32 2)IDAT\\x78\\x9c$(crc32 'IDAT\\x78\\x9c')"
}

tiff 40000 >"$work/big.tif"
tiff 8000 >"$work/cap.tif"
webp_lossless 16384 16384 >"$work/big-lossless.webp"
webp_lossy 16383 16383 >"$work/big-lossy.webp"
webp_lossy 8000 8000 >"$work/cap-lossy.webp"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"><rect width="9" height="9"/></svg>\n' >"$work/big.svg"
gif 65535 65535 >"$work/big.gif"
gif 8000 8000 >"$work/cap.gif"
png 8000 8000 >"$work/cap.png"

printf '%-28s %7s %12s %5s  %s\n' file bytes "peak (MiB)" exit "first line"
for file in "$bin/background.bmp" "$work"/* "$@"; do
  env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -f '%M' -o "$work.peak" \
    "$bin/quorrelin" "$file" </dev/null >/dev/null 2>"$work.err"
  status=$?
  printf '%-28s %7s %12.1f %5s  %s\n' "$(basename "$file")" "$(stat -c %s "$file")" \
    "$(bc -l <<<"$(tail -1 "$work.peak") / 1024")" "$status" \
    "$(grep -v '^Command' "$work.err" | head -1 | cut -c1-110)"
done
rm -f "$work.peak" "$work.err"
