#!/usr/bin/env bash
# tools/check.sh on a fixture project of one test: it passes, then with its
# source broken on purpose the build fails and check.sh must end non-zero
# without running the test program that the first build left behind.
# Usage: check_broken_build.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree
mkdir -p "$tree/tools"
cp "$source/tools/check.sh" "$source/tools/build.sh" "$tree/tools/" || fail "cannot copy the scripts"
cat >"$tree/CMakePresets.json" <<'JSON'
{
  "version": 6,
  "configurePresets": [
    { "name": "native", "generator": "Ninja", "binaryDir": "${sourceDir}/build/native" }
  ],
  "buildPresets": [{ "name": "native", "configurePreset": "native" }]
}
JSON
cat >"$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(CheckFixture LANGUAGES C)
enable_testing()
add_executable(fixture fixture.c)
add_test(NAME fixture_runs COMMAND fixture)
CMAKE
echo 'int main(void) { return 0; }' >"$tree/fixture.c"

run() {
  status=0
  (cd "$tree" && QUORRELIN_JOBS=1 bash tools/check.sh "$@" </dev/null >"$work/out" 2>&1) ||
    status=$?
  cat "$work/out"
  echo "-- exit code $status"
}

run
[ "$status" -eq 0 ] || fail "check.sh failed on a sound fixture"
grep -q "100% tests passed" "$work/out" || fail "the fixture's test did not pass"

echo 'int main(void) { return 0 }' >"$tree/fixture.c"
run -R fixture
[ "$status" -ne 0 ] || fail "check.sh ended with 0 after a failed build"
grep -qi "error" "$work/out" || fail "the compiler's error is not shown"
grep -q "no test was run" "$work/out" || fail "it does not say that no test was run"
! grep -qE "tests passed|Test +#" "$work/out" || fail "a test ran after the failed build"
echo "PASS"
