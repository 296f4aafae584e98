#!/usr/bin/env bash
# The Windows build's tests are listed (ctest -N) outside a Wine session
# without Wine: no wine, wineserver or wineboot runs (stand-ins on PATH note
# any call), no ~/.wine is made, and every test program's tests are there,
# none marked as not built. The lists are aged first, so that a listing made
# when ctest starts rather than at build time would have to run Wine again.
# Usage: list_without_wine.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/bin" "$work/home"
for tool in wine wine64 wineserver wineboot; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/wine-ran"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
lists=$(find "$build/tests" -name '*_tests.cmake' | wc -l)
[ "$lists" -gt 0 ] || fail "no test lists under $build/tests"
find "$build/tests" -name '*_tests.cmake' -exec touch -d '2000-01-01 00:00' {} +

listing() {
  env -u WINEPREFIX -u DISPLAY -u QUORRELIN_WINEPREFIX HOME="$work/home" PATH="$work/bin:$PATH" \
    ctest --test-dir "$build" -N "$@" 2>&1
}
listing >"$work/all"
listing -L wine >"$work/wine"
tail -n 1 "$work/all"
[ ! -e "$work/wine-ran" ] || fail "listing ran Wine: $(cat "$work/wine-ran")"
[ ! -e "$work/home/.wine" ] || fail "listing made ~/.wine"
! grep -q "NOT_BUILT" "$work/all" || fail "tests listed as not built: $(grep NOT_BUILT "$work/all")"
total=$(sed -n 's/^Total Tests: //p' "$work/all")
under_wine=$(sed -n 's/^Total Tests: //p' "$work/wine")
[ "${under_wine:-0}" -gt "$lists" ] ||
  fail "only ${under_wine:-no} tests under Wine listed, from $lists test programs"
[ "${total:-0}" -ge "$under_wine" ] || fail "the listing is incomplete"
echo "PASS: $total tests ($under_wine under Wine, from $lists programs) listed without Wine"
