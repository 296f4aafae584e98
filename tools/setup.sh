#!/usr/bin/env bash
# Installs what building, running and testing Quorrelin need on Debian 12 (or
# a close relative). Safe to run again: it installs only what is missing.
set -euo pipefail

PACKAGES=(
  # building; zip packs the release archive (cmake/ReleaseArchive.cmake)
  cmake ninja-build g++ clang libclang-rt-14-dev g++-mingw-w64-i686 file zip
  # testing: googletest's sources for the cross build, valgrind for the
  # native program's leak run
  googletest valgrind
  # googletest installed, for the native build (the Windows one builds the
  # sources of the googletest package above with its own compiler)
  libgtest-dev libgmock-dev
  # the style tests: the C++ layout and the shell scripts' warnings
  clang-format-14 shellcheck
  # reading the exe's icon and version resource back
  icoutils
  # running the Windows build: Wine with its 32-bit side, Mesa's software GL
  wine wine32:i386 libgl1-mesa-dri:i386
  # a virtual display, driving and photographing windows
  xvfb xdotool x11-utils imagemagick
  # the native Linux build; SDL2_image reads the pictures that are not BMPs
  # of the reader's kinds
  libsdl2-dev libsdl2-image-dev libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  # the native package and Debian's checkers of it: dependencies from the
  # program's libraries (dpkg-shlibdeps), lintian, the desktop entry's and
  # the AppStream metainfo's validators, man to read the manual page back
  dpkg-dev lintian desktop-file-utils appstream man-db
  # hardening-check, on the packaged program
  devscripts
  # offscreen GL for the native tests: Mesa's EGL, desktop GL and GLES 3
  libegl-dev libgles-dev libegl-mesa0
  # the web build and its tests: Emscripten, the acorn module its optimiser
  # needs, Chromium and Firefox to run the page in (the test driver comes
  # from npm)
  emscripten node-acorn chromium firefox-esr
)

say() { printf 'quorrelin setup: %s\n' "$*"; }

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  say "not root and no sudo: cannot install packages" >&2
  exit 1
fi

if ! command -v apt-get >/dev/null 2>&1; then
  say "no apt-get here; install these by hand: ${PACKAGES[*]}" >&2
  exit 1
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture for Wine's 32-bit side"
  "${SUDO[@]}" dpkg --add-architecture i386
  NEED_UPDATE=1
fi

# npm runs the web tests' driver. Where Node.js came with npm from elsewhere
# (NodeSource, nvm) Debian's npm would conflict with it, so it is asked for
# only when there is no npm at all.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  say "all packages present"
  exit 0
fi

say "installing: ${missing[*]}"
if [ -n "${NEED_UPDATE:-}" ] || [ ! -e /var/lib/apt/lists/lock ] ||
   [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*i386_Packages' -print -quit 2>/dev/null)" ]; then
  "${SUDO[@]}" apt-get update -q
fi
if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; then
  say "install failed; refreshing the package lists and trying once more"
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
say "done"
