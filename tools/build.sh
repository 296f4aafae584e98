#!/usr/bin/env bash
# Configures and builds one of the builds of CMakePresets.json into
# build/<name>:
#   tools/build.sh windows   the 32-bit Windows exe and its tests (mingw-w64)
#   tools/build.sh native    the native code and tests, AddressSanitizer + UBSan
#   tools/build.sh release   the native program, optimised, no sanitizers
#   tools/build.sh demo      the same without the tests, for tools/run-demo.sh
#   tools/build.sh fuzz      the BMP reader's libFuzzer target
#   tools/build.sh web       the web page (Emscripten, WebGL 2)
# Further arguments go to cmake --build (for example --target quorrelin).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:?usage: tools/build.sh windows|native|release|demo|fuzz|web [cmake --build arguments]}
shift
# QUORRELIN_JOBS limits the parallel jobs (default: the number of cores).
jobs=${QUORRELIN_JOBS:-$(nproc 2>/dev/null || echo 2)}

case "$kind" in
  windows | native | release | demo | fuzz | web) ;;
  *) echo "unknown build '$kind' (cmake --list-presets shows them)" >&2; exit 2 ;;
esac

echo "== configuring the $kind build in build/$kind"
mkdir -p build
cmake --preset "$kind" >"build/$kind.configure.log" 2>&1 ||
  { cat "build/$kind.configure.log" >&2; exit 1; }
echo "== building ($jobs jobs)"
cmake --build --preset "$kind" -j "$jobs" "$@"
