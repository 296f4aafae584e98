#!/usr/bin/env bash
# Peak memory (resident set, as /usr/bin/time reports it) of the native
# program with its own picture and with large photos made here: a
# 48-megapixel JPEG (8000 x 6000), a 100-megapixel one (11648 x 8736), a
# 200-megapixel one (17320 x 11547), 100 megapixels as a PNG and as a TIFF,
# and an 8192 x 8192 PNG. Each runs on a
# virtual display of its own until it draws frames, then ends on Escape.
# Prints one line per picture: its size and the peak, and for the large ones
# the peak against the program's own picture's.
#
#   bench/memory/peak_memory.sh BIN-DIR
# e.g. bench/memory/peak_memory.sh build/release/bin (tools/build.sh
# release: no sanitizers, which would add their own memory)
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "${1:?the folder of the quorrelin to measure}" && pwd)
source "$repo/tools/lib/session.sh"
work=$(mktemp -d -t quorrelin-memory.XXXXXX)
session_on_exit "rm -rf '$work'"
must session_start_display

echo "-- making the pictures (ImageMagick)"
# Noise, so that the JPEG is as large as a photo's, not a smooth gradient's.
must convert "$bin/background.bmp" -resize '8000x6000!' -attenuate 0.4 +noise Gaussian \
  -quality 90 "$work/photo-48mp.jpg"
must convert "$bin/background.bmp" -resize '8192x8192!' "$work/square-8192.png"
# A 100-megapixel camera's (11648 x 8736), beyond the cap at its own size,
# by our own maker: ImageMagick's policy holds no picture that large.
must "$bin/../bench/memory/make_photo" 11648 8736 "$work/photo-100mp.jpg"
# 200 megapixels (17320 x 11547), and 100 as a PNG and a TIFF, which are
# decoded row by row into the scaler.
must "$bin/../bench/memory/make_photo" 17320 11547 "$work/photo-200mp.jpg"
must "$bin/../bench/memory/make_photo" 11648 8736 "$work/photo-100mp.png"
must convert "$work/photo-100mp.png" -define tiff:rows-per-strip=16 "$work/photo-100mp.tif"

# The peak in KiB, into PEAK, of the program showing its arguments' picture.
peak() {
  must session_start_program "$work" "$work/program" /usr/bin/time -f '%M' -o "$work/peak" \
    "$bin/quorrelin" "$@"
  must session_wait_running 120
  session_hold_key "$SESSION_WINDOW" Escape
  must session_wait_exit 60
  must session_expect_status 0 >/dev/null
  PEAK=$(cat "$work/peak")
}

peak
own=$PEAK
printf '%-34s %10s %12s\n' picture size "peak (MiB)"
printf '%-34s %10s %12.1f\n' "its own (background.bmp)" 256x256 "$(bc -l <<<"$own / 1024")"
# Each picture and its size (identify's own policy refuses the largest).
for entry in photo-48mp.jpg:8000x6000 photo-100mp.jpg:11648x8736 photo-200mp.jpg:17320x11547 \
  photo-100mp.png:11648x8736 photo-100mp.tif:11648x8736 square-8192.png:8192x8192; do
  picture=$work/${entry%%:*}
  peak "$picture"
  kib=$PEAK
  printf '%-34s %10s %12.1f   %.2f x its own\n' "${entry%%:*}" "${entry#*:}" \
    "$(bc -l <<<"$kib / 1024")" "$(bc -l <<<"$kib / $own")"
done
