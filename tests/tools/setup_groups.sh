#!/usr/bin/env bash
# What tools/setup.sh asks for, group by group, read from its --print mode
# (which installs nothing) as on a fresh machine without a display, where
# each group asks for the most: each group asks for what its job needs and
# not what another's does. The native demo needs no Wine, browser,
# Emscripten or Node.js (the native tests need npm, for ESLint); the i386
# architecture is for Wine's 32-bit side alone.
# Usage: setup_groups.sh SOURCE_DIR
set -u
setup=$1/tools/setup.sh
fail=0
bad() { echo "FAIL: $*"; fail=1; }

packages() { # packages GROUP: what the group asks for, one a line
  env -u DISPLAY -u WAYLAND_DISPLAY CI=true bash "$setup" --print "$1" </dev/null
}

# group | packages it must ask for | packages it must not ask for
# (a name ending in * stands for every package that starts so).
cases=(
  "demo|clang libsdl2-dev libsdl2-image-dev xvfb|wine* *:i386 chromium firefox-esr emscripten node* npm g++-mingw-w64-i686"
  "demo-wine|g++-mingw-w64-i686 wine wine32:i386 libgl1-mesa-dri:i386|chromium firefox-esr emscripten node* npm"
  "demo-web|emscripten chromium npm|wine* *:i386 firefox-esr g++-mingw-w64-i686"
  "native|clang libgtest-dev clang-format llvm shellcheck xvfb npm|wine* *:i386 chromium firefox-esr emscripten"
  "package|lintian dpkg-dev g++|wine* *:i386 chromium firefox-esr emscripten node* npm"
  "fuzz|clang libclang-rt-dev|wine* *:i386 chromium firefox-esr emscripten node* npm xvfb"
  "windows|g++-mingw-w64-i686 googletest wine wine32:i386 xvfb|chromium firefox-esr emscripten node* npm"
  "web|emscripten chromium firefox-esr npm xvfb|wine* *:i386 g++-mingw-w64-i686"
  "release|g++-mingw-w64-i686 emscripten lintian|wine* *:i386 chromium firefox-esr"
)

# Every group of the script has a row: its own list, from its refusal of an
# unknown group.
listed=$(bash "$setup" --print no-such-group 2>&1 | sed -n 's/.*the groups are: //p')
[ -n "$listed" ] || bad "setup.sh does not list its groups"
for group in $listed; do
  printf '%s\n' "${cases[@]}" | grep -q "^$group|" || bad "no row for the group '$group'"
done

for row in "${cases[@]}"; do
  IFS='|' read -r group wanted unwanted <<<"$row"
  if ! got=$(packages "$group"); then
    bad "$group: setup.sh --print failed"
    continue
  fi
  for package in $wanted; do
    grep -qxF -- "$package" <<<"$got" || bad "$group: does not ask for $package"
  done
  for pattern in $unwanted; do
    while IFS= read -r package; do
      # shellcheck disable=SC2254 # the pattern is a glob on purpose
      case $package in $pattern) bad "$group: asks for $package ($pattern is not its job)" ;; esac
    done <<<"$got"
  done
  # Only names that Debian 12 and 13 both have: no tool's version in a name
  # (clang-format-14 is Debian 12's alone, libclang-rt-19-dev Debian 13's).
  while IFS= read -r package; do
    case $package in *-[0-9][0-9] | *-[0-9][0-9]-*) bad "$group: asks for $package, a name only one release has" ;; esac
  done <<<"$got"
  # i386 packages come with Wine only.
  if grep -q ':i386$' <<<"$got" && ! grep -qx wine <<<"$got"; then
    bad "$group: asks for i386 packages without Wine"
  fi
  echo "$group: $(tr '\n' ' ' <<<"$got")"
done

# Print mode installs nothing and asks nothing of apt or dpkg: a stand-in
# for each on PATH notes any call.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in apt-get dpkg dpkg-query sudo; do
  printf '#!/bin/sh\ntouch "%s/%s-ran"\nexit 1\n' "$work" "$tool" >"$work/$tool"
  chmod +x "$work/$tool"
done
PATH="$work:$PATH" bash "$setup" --print >/dev/null 2>&1 || bad "setup.sh --print with no group failed"
for tool in apt-get dpkg dpkg-query sudo; do
  [ ! -e "$work/$tool-ran" ] || bad "setup.sh --print ran $tool"
done

[ $fail -eq 0 ] && echo "PASS"
exit $fail
