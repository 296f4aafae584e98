#!/usr/bin/env bash
# run-demo.sh with the native build broken on purpose, in a copy of the
# tree: it must end non-zero with the build's own error and the hint that
# --wine runs the exe, and run nothing: no Windows build, no wine (a stand-in
# on PATH notes any call), no virtual display, no screenshot.
# Usage: run_demo_broken_build.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree
mkdir "$tree"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$tree" || fail "cannot copy the tree"
else
  (cd "$source" && tar -cf - --exclude=./build --exclude=./out .) | tar -xf - -C "$tree" ||
    fail "cannot copy the tree"
fi
# What a missing library looks like to the native build.
message="quorrelin-test: the native build is broken on purpose"
printf 'message(FATAL_ERROR "%s")\n' "$message" >>"$tree/app/sdl/CMakeLists.txt"

mkdir "$work/bin"
printf '#!/bin/sh\ntouch "%s/wine-ran"\n' "$work" >"$work/bin/wine"
chmod +x "$work/bin/wine"

status=0
(cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" \
  bash tools/run-demo.sh </dev/null >"$work/out" 2>&1) || status=$?
cat "$work/out"
echo "-- exit code $status"
[ "$status" -ne 0 ] || fail "run-demo.sh ended with 0"
grep -qF "$message" "$work/out" || fail "the build's error is not shown"
grep -q -- "--wine" "$work/out" || fail "no hint that --wine runs the exe"
[ ! -e "$work/wine-ran" ] || fail "wine was run"
[ ! -e "$tree/build/windows" ] || fail "the Windows build was started"
[ ! -e "$tree/out" ] || fail "a demo was run (out/ exists)"
echo "PASS"
