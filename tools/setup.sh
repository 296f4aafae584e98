#!/usr/bin/env bash
# Installs what building, running and testing Quorrelin need on Debian 12 or
# Debian 13 (or a close relative), for the groups asked for and nothing more;
# with no group, everything. Safe to run again: it installs only what is
# missing. Every name below is one that both releases have: where a tool's
# package carries its version (clang-format-14, libclang-rt-19-dev), the
# release's own default is asked for by the name without it.
#
#   bash tools/setup.sh [--print] [GROUP ...]
#
# --print lists the packages the groups ask for, one a line, as for a
# machine that has none of them (npm included), and installs nothing
# (tests/tools/setup_groups.sh holds each group to its own).
#
#   demo       the native demo: build it, and with no display run it on a
#              virtual one and take its screenshot (tools/run-demo.sh)
#   demo-wine  the exe under Wine (tools/run-demo.sh --wine)
#   demo-web   the page served; with no display, a headless Chromium
#              screenshot (tools/run-demo.sh --web)
#   native package fuzz windows web release
#              the stages of tools/run-tests.sh
# An unknown group ends it with exit code 2, before anything is installed.
set -euo pipefail

say() { printf 'quorrelin setup: %s\n' "$*"; }

# Package sets, each for one job; the groups below combine them.
# Configuring any build draws the icons with zlib.
CMAKE_BUILD=(cmake ninja-build zlib1g-dev)
# The native program (SDL2, SDL2_image for the few other formats, libjpeg,
# libpng, libtiff, libwebp and giflib for JPEG, PNG, TIFF, WebP and GIF,
# libexif for their orientation, lcms2 for their colour profiles, the
# system's GL,
# GLU and GLES 3 for the WebGL 2 renderer's native side, Mesa's software GL),
# built as the presets say: with clang for the sanitized tests and the
# fuzzer, with GCC for the program users get (release, demo).
NATIVE_PROGRAM=(clang g++ libsdl2-dev libsdl2-image-dev libjpeg-dev libpng-dev libexif-dev
  libtiff-dev libwebp-dev libgif-dev liblcms2-dev libx11-dev libgl-dev libglu1-mesa-dev libgles-dev libgl1-mesa-dri)
# A virtual display, driving and photographing windows, and a window manager
# on it for the tests of fullscreen (nothing else answers a request for it).
VIRTUAL_DISPLAY=(xvfb xdotool x11-utils imagemagick openbox)
# The sanitizers' runtime for the release's clang.
SANITIZER_RUNTIME=(libclang-rt-dev)
# The native tests: the sanitizers' runtime, llvm-symbolizer (llvm) for the
# function names in their reports, googletest, valgrind for the leak run,
# Mesa's EGL for offscreen GL, icoutils to read the icon back, file, git to
# list the tracked files, and the style checks (and npm, with Node.js, for
# ESLint, which the check installs from its lockfile: below).
NATIVE_TESTS=("${SANITIZER_RUNTIME[@]}" llvm libgtest-dev libgmock-dev valgrind libegl-dev
  libegl-mesa0 icoutils file git shellcheck clang-format)
# The .deb and Debian's checkers of it: dpkg-shlibdeps, lintian, the desktop
# entry's and AppStream's validators, man to read the manual back,
# hardening-check (devscripts).
PACKAGE_TOOLS=(dpkg-dev lintian desktop-file-utils appstream man-db devscripts)
# The Windows build: mingw-w64, a host compiler for the picture generators,
# googletest's sources for the cross build, zip for the release archive,
# icoutils to read the exe's resources back.
WINDOWS_BUILD=(g++ g++-mingw-w64-i686 googletest zip file icoutils)
# Running the exe: Wine with its 32-bit side and Mesa's software GL for it.
WINE=(wine wine32:i386 libgl1-mesa-dri:i386)
# The page: Emscripten, the acorn module its optimiser needs, a host
# compiler for the picture generators.
WEB_BUILD=(emscripten node-acorn g++)

# Whether run-demo.sh starts a virtual display (tools/wine-session.sh always
# does under CI), and whether serve-web.sh takes a screenshot.
no_x_display() { [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ]; }
headless() { [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; }

PACKAGES=()
WANT_NPM=
add_group() {
  case $1 in
    demo)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${NATIVE_PROGRAM[@]}")
      if no_x_display; then PACKAGES+=("${VIRTUAL_DISPLAY[@]}"); fi
      ;;
    demo-wine)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${WINDOWS_BUILD[@]}" "${WINE[@]}")
      if no_x_display; then PACKAGES+=("${VIRTUAL_DISPLAY[@]}"); fi
      ;;
    demo-web)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${WEB_BUILD[@]}")
      # The browser and its driver (from npm) only for the screenshot.
      if headless; then PACKAGES+=(chromium) WANT_NPM=1; fi
      ;;
    native)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${NATIVE_PROGRAM[@]}" "${VIRTUAL_DISPLAY[@]}" "${NATIVE_TESTS[@]}")
      WANT_NPM=1
      ;;
    package)
      # The release build configures the tests too.
      PACKAGES+=("${CMAKE_BUILD[@]}" "${NATIVE_PROGRAM[@]}" "${VIRTUAL_DISPLAY[@]}"
        "${NATIVE_TESTS[@]}" "${PACKAGE_TOOLS[@]}")
      ;;
    fuzz)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${NATIVE_PROGRAM[@]}" "${SANITIZER_RUNTIME[@]}")
      ;;
    windows)
      PACKAGES+=("${CMAKE_BUILD[@]}" "${WINDOWS_BUILD[@]}" "${WINE[@]}" "${VIRTUAL_DISPLAY[@]}")
      ;;
    web)
      # Firefox gets WebGL only on an X server: the virtual display.
      # nginx serves the page in the test of docs/web.md's example for sites.
      PACKAGES+=("${CMAKE_BUILD[@]}" "${WEB_BUILD[@]}" chromium firefox-esr nginx "${VIRTUAL_DISPLAY[@]}")
      WANT_NPM=1
      ;;
    release)
      # The exe, the page and the .deb, each built twice, from clones (git,
      # among the native tests' packages).
      PACKAGES+=("${CMAKE_BUILD[@]}" "${WINDOWS_BUILD[@]}" "${WEB_BUILD[@]}" "${NATIVE_PROGRAM[@]}"
        "${VIRTUAL_DISPLAY[@]}" "${NATIVE_TESTS[@]}" "${PACKAGE_TOOLS[@]}")
      ;;
    *)
      return 1
      ;;
  esac
}

ALL_GROUPS=(demo demo-wine demo-web native package fuzz windows web release)
print_only=
if [ "${1:-}" = --print ]; then
  print_only=1
  shift
fi
groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then groups=("${ALL_GROUPS[@]}"); fi
for group in "${groups[@]}"; do
  if ! add_group "$group"; then
    say "unknown group '$group'; the groups are: ${ALL_GROUPS[*]}" >&2
    exit 2
  fi
done

# npm runs the web tests' driver and ESLint (the native tests' style
# check). Where Node.js came with npm from elsewhere (NodeSource, nvm)
# Debian's npm would conflict with it, so it is asked for only when there is
# no npm at all.
if [ -n "$WANT_NPM" ] && { [ -n "$print_only" ] || ! command -v npm >/dev/null 2>&1; }; then
  PACKAGES+=(npm)
fi

# Each package once, in the order first asked for.
declare -A seen=()
wanted=()
for package in "${PACKAGES[@]}"; do
  if [ -z "${seen[$package]:-}" ]; then
    seen[$package]=1
    wanted+=("$package")
  fi
done

if [ -n "$print_only" ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  say "all packages present (${groups[*]})"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  say "not root and no sudo: cannot install ${missing[*]}" >&2
  exit 1
fi

if ! command -v apt-get >/dev/null 2>&1; then
  say "no apt-get here; install these by hand: ${missing[*]}" >&2
  exit 1
fi

# The i386 architecture only for Wine's 32-bit side, and only when asked.
need_i386=
for package in "${missing[@]}"; do
  case $package in *:i386) need_i386=1 ;; esac
done
if [ -n "$need_i386" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture for Wine's 32-bit side"
  "${SUDO[@]}" dpkg --add-architecture i386
  NEED_UPDATE=1
fi

# Another apt or dpkg (an unattended upgrade, a second setup) may hold the
# lock for a while: wait for it instead of failing at once.
APT=(apt-get -o DPkg::Lock::Timeout=900)

# Lists to install from: none yet on a fresh machine, or none for i386.
lists='*_Packages'
if [ -n "$need_i386" ]; then lists='*i386_Packages'; fi
say "installing for ${groups[*]}: ${missing[*]}"
if [ -n "${NEED_UPDATE:-}" ] || [ ! -e /var/lib/apt/lists/lock ] ||
  [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name "$lists" -print -quit 2>/dev/null)" ]; then
  "${SUDO[@]}" "${APT[@]}" update -q
fi
if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y -q "${missing[@]}"; then
  say "install failed; refreshing the package lists and trying once more"
  "${SUDO[@]}" "${APT[@]}" update -q
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y -q "${missing[@]}"
fi
say "done"
