#!/usr/bin/env bash
# Builds everything and runs every test: the native tests (under
# AddressSanitizer and UBSan), the native .deb (from the release build), a
# minute of fuzzing the BMP reader, the Windows tests and end-to-end checks
# under Wine on a virtual display, the web page in headless Chromium and
# Firefox, then the release built twice and compared.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc 2>/dev/null || echo 2)

echo "== installing what is missing"
bash tools/setup.sh || exit 1

status=0

bash tools/build.sh native || exit 1
echo "== native tests"
(cd build/native && ctest -j "$jobs" --output-on-failure) || status=1

echo "== the native package: the .deb from the release build, Debian's checkers, the unpacked program"
if bash tools/build.sh release; then
  (cd build/release && bash ../../tests/package/check_package.sh .) || status=1
else
  status=1
fi

echo "== fuzzing the BMP reader for a minute"
bash tools/fuzz-bmp.sh 60 || status=1

bash tools/build.sh windows || exit 1
echo "== Windows tests, under Wine"
(
  source tools/wine-session.sh
  cd build/windows && ctest -j "$jobs" --output-on-failure
) || status=1

echo "== web page tests"
bash tools/web-tests.sh || status=1

echo "== the release built twice, elsewhere and later: the same bytes"
bash tests/release/reproducible.sh || status=1

if [ $status -eq 0 ]; then echo "== all tests passed"; else echo "== some tests FAILED"; fi
exit $status
