#!/usr/bin/env bash
# tools/check.sh on a fixture project of three tests: its ctest arguments
# reach ctest (-R picks one, and only that one runs; a preset named first
# is not taken for one); then with the source broken on purpose the build
# fails and check.sh must end non-zero without running the test programs
# that the first build left behind.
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
foreach(name first second third)
  add_test(NAME fixture_${name} COMMAND fixture)
endforeach()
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
grep -q "100% tests passed, 0 tests failed out of 3" "$work/out" || fail "the fixture's three tests did not pass"

# ran NAME...: exactly these of the fixture's tests ran, as ctest listed them.
ran() {
  local got
  got=$(sed -n -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (fixture_[a-z]+) .*/\1/p' "$work/out" | sort | tr '\n' ' ')
  [ "$got" = "$* " ] || fail "the tests that ran were '$got', expected '$* '"
}
for preset in "" native; do
  run $preset -R second
  [ "$status" -eq 0 ] || fail "check.sh $preset -R second failed"
  ran fixture_second
  run $preset -E second
  [ "$status" -eq 0 ] || fail "check.sh $preset -E second failed"
  ran fixture_first fixture_third
done

echo 'int main(void) { return 0 }' >"$tree/fixture.c"
run -R second
[ "$status" -ne 0 ] || fail "check.sh ended with 0 after a failed build"
grep -qi "error" "$work/out" || fail "the compiler's error is not shown"
grep -q "no test was run" "$work/out" || fail "it does not say that no test was run"
! grep -qE "tests passed|Test +#" "$work/out" || fail "a test ran after the failed build"
echo "PASS"
