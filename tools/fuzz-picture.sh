#!/usr/bin/env bash
# Fuzzes the native program's whole picture path (the probe, every decoder,
# the orientation, the colour profile, the scaling) with libFuzzer
# (AddressSanitizer + UBSan) for a given time, seeded with small pictures of
# every format it reads (fuzz/seeds-picture) and the BMP seeds, and prints
# executions, coverage and findings. Exit status 1 when something was found.
# No single allocation may exceed 320 MiB: the cap on a picture's pixels
# (256 MiB) and the 64 MiB the decoders may ask for beside it.
#
#   tools/fuzz-picture.sh [seconds=60] [parallel jobs=1]
# The fuzz preset builds in build/fuzz.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source tools/lib/fuzz_target.sh
fuzz_target picture_fuzz "${1:-60}" "${2:-1}" "-malloc_limit_mb=320" fuzz/seeds-picture fuzz/seeds
