#!/usr/bin/env bash
# What the user sees: the background picture through the tumbling
# silhouette, on black. Two screenshots half a second apart: each partly
# black and partly the picture's colours (the tube's own greys must not
# show), and different from each other.
source "$(dirname "$0")/e2e_lib.sh" "$@"
e2e_start_display
e2e_start_program

e2e_wait_window "^$E2E_TITLE"
window=$E2E_WINDOW
sleep 3
e2e_screenshot "$window" "$E2E_KEEP/frame-1.png"
sleep 0.5
e2e_screenshot "$window" "$E2E_KEEP/frame-2.png"

for shot in "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png"; do
    lit=$(convert "$shot" -colorspace Gray -threshold 3% -format "%[fx:mean]" info:)
    saturation=$(convert "$shot" -colorspace HSL -channel G -separate +channel \
        -format "%[fx:mean]" info:)
    echo "$(basename "$shot"): lit fraction $lit, mean saturation $saturation"
    awk -v f="$lit" 'BEGIN { exit !(f > 0.01 && f < 0.9) }' ||
        e2e_fail "$(basename "$shot"): lit fraction $lit is not a silhouette on black"
    # Mean saturation of the lit part: the picture is colourful, the tube grey.
    awk -v f="$lit" -v s="$saturation" 'BEGIN { exit !(s / f > 0.2) }' ||
        e2e_fail "$(basename "$shot"): the lit part is grey, not the picture"
done
changed=$(compare -metric AE "$E2E_KEEP/frame-1.png" "$E2E_KEEP/frame-2.png" null: 2>&1 | cut -d' ' -f1)
echo "pixels changed between the two: $changed"
awk -v c="$changed" 'BEGIN { exit !(c > 500) }' || e2e_fail "the shape does not move"

e2e_hold_escape "$window"
e2e_wait_exit
e2e_keep_output
e2e_expect_status 0
e2e_expect_no_sanitizer_report
echo "PASS"
