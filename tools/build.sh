#!/usr/bin/env bash
# Configures and builds one of the two builds into build/<name>:
#   tools/build.sh windows   the 32-bit Windows exe and its tests (mingw-w64)
#   tools/build.sh native    the native code and tests, AddressSanitizer + UBSan
#   tools/build.sh release   the native code, optimised, no sanitizers
# Further arguments go to cmake --build (for example --target quorrelin).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:?usage: tools/build.sh windows|native|release [cmake --build arguments]}
shift
jobs=$(nproc 2>/dev/null || echo 2)

case "$kind" in
  windows)
    args=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release) ;;
  native)
    args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORRELIN_SANITIZE=ON
          -DCMAKE_BUILD_TYPE=Debug) ;;
  release)
    args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release) ;;
  *)
    echo "unknown build '$kind'" >&2; exit 2 ;;
esac

echo "== configuring the $kind build in build/$kind"
mkdir -p build
cmake -S . -B "build/$kind" -G Ninja "${args[@]}" >"build/$kind.configure.log" 2>&1 ||
  { cat "build/$kind.configure.log" >&2; exit 1; }
echo "== building ($jobs jobs)"
cmake --build "build/$kind" -j "$jobs" "$@"
