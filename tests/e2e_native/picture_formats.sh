#!/usr/bin/env bash
# Pictures of other formats than the BMP reader's, as people have them: a
# PNG, a JPEG and an 8-bit BMP with a colour table, each made here from the
# build's picture, show upright and in true colours.
#
#   picture_formats.sh PROGRAM BACKGROUND FRAME_CHECK
source "$(dirname "$0")/e2e_lib.sh" "$1" "$2"
source "$(dirname "$0")/../e2e/picture_check.sh"
e2e_start_display
e2e_expect_formats_shown with-picture "$3"
echo "PASS"
