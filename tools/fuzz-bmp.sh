#!/usr/bin/env bash
# Fuzzes the BMP reader with libFuzzer (AddressSanitizer + UBSan) for a given
# time, seeded with the BMP suite in tests/data/bmpsuite and our own small
# seeds, and prints executions, coverage and findings. Exit status 1 when
# something was found.
#
#   tools/fuzz-bmp.sh [seconds=60] [parallel jobs=1]
# The fuzz preset builds in build/fuzz.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source tools/lib/fuzz_target.sh
suite=tests/data/bmpsuite
fuzz_target bmp_reader_fuzz "${1:-60}" "${2:-1}" "" \
  fuzz/seeds "$suite"/b "$suite"/g "$suite"/q "$suite"/x
