#!/usr/bin/env bash
# The native program's .deb as a Debian user gets it, built by CPack from the
# release build: Debian's checkers pass on it (lintian with no error or
# warning, desktop-file-validate, appstreamcli validate), its dependencies
# come from the program's libraries, and what it installs is where Linux
# looks. Then, unpacked with dpkg -x into a scratch root and started from an
# empty folder elsewhere on a virtual display of its own: the title shows
# frames and the screenshots pass the picture check; a PICTURE given shows
# instead; a PICTURE that is not a BMP brings the reader's message and exit
# code 1; with no display reachable, exit code 1 and a line naming it.
#
#   check_package.sh RELEASE_BUILD_DIR
build=$(cd "${1:?usage: check_package.sh RELEASE_BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/quorrelin_${version}_amd64.deb
root=$(mktemp -d -t quorrelin-deb-root.XXXXXX)
program=$root/usr/bin/quorrelin
picture=$root/usr/share/quorrelin/background.bmp
E2E_FRAME_CHECK=$build/tests/e2e_native/frame_check

source "$here/../e2e_native/e2e_lib.sh" "$program" "$picture"
source "$here/../e2e/picture_check.sh"
session_on_exit "rm -rf '$root'"

[ -n "$version" ] || session_fail "no project version in $build/CMakeCache.txt"
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$E2E_WORK/cpack.log" 2>&1) ||
  { cat "$E2E_WORK/cpack.log"; session_fail "cpack failed"; }
[ -f "$deb" ] || session_fail "cpack made no $(basename "$deb")"
echo "-- $(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "-- lintian"
# Lintian says so when run as root; that notice is no finding.
lintian --fail-on error,warning --display-level ">=warning" "$deb" 2>&1 |
  grep -v "^running with root privileges is not recommended!$"
[ "${PIPESTATUS[0]}" -eq 0 ] || session_fail "lintian found errors or warnings"

depends=$(dpkg-deb -f "$deb" Depends)
echo "-- Depends: $depends"
for library in libsdl2-2.0-0 libc6 libglu1-mesa; do
  grep -q "$library" <<<"$depends" || session_fail "Depends names no $library"
done
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version) $(dpkg-deb -f "$deb" Architecture)" = \
  "quorrelin $version amd64" ] || session_fail "the control file's name, version or architecture"

dpkg -x "$deb" "$root" || session_fail "dpkg -x failed"
for file in usr/bin/quorrelin usr/share/quorrelin/background.bmp \
  usr/share/applications/quorrelin.desktop usr/share/metainfo/quorrelin.metainfo.xml \
  usr/share/man/man6/quorrelin.6.gz usr/share/doc/quorrelin/copyright \
  usr/share/doc/quorrelin/changelog.gz; do
  [ -f "$root/$file" ] || session_fail "the package holds no /$file"
done
for size in 16 32 48 64 128 256; do
  [ "$(identify -format '%m %wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/quorrelin.png")" = \
    "PNG ${size}x${size}" ] || session_fail "no ${size}x${size} PNG icon"
done
echo "-- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/quorrelin.desktop" ||
  session_fail "desktop-file-validate refused the desktop entry"
echo "-- appstreamcli validate"
# The project owns no domain to name the component after, and a made-up
# reverse-DNS name would claim one: the ID stays the program's name, as the
# desktop entry's file is named.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$root/usr/share/metainfo/quorrelin.metainfo.xml" || session_fail "appstreamcli refused the metainfo"
# The manual page reads without complaint.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l \
  "$root/usr/share/man/man6/quorrelin.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "$man_warnings"; session_fail "the manual page has warnings"; }

# The release build: stripped, without sanitizers.
file -b "$program" | grep -q ", stripped" || session_fail "the program is not stripped"
if nm -D "$program" | grep -q "__asan\|__ubsan"; then session_fail "the program has sanitizers"; fi

echo "-- the command line"
bash "$here/../e2e_native/command_line.sh" "$program" "$version" || session_fail "the command line"
echo "-- no display"
bash "$here/../e2e_native/no_display.sh" "$program" || session_fail "without a display"

echo "-- from an empty folder"
e2e_start_display
e2e_start_program as-installed
e2e_wait_running
window=$E2E_WINDOW
must session_client_shot "$window" "$E2E_KEEP/installed-1.png"
must session_wait_new_picture "$window" "$E2E_KEEP/installed-1.png" "$E2E_KEEP/installed-2.png" 2000
check_screenshots "$E2E_FRAME_CHECK" "$picture" "$E2E_KEEP/installed-1.png" \
  "$E2E_KEEP/installed-2.png" "$E2E_WORK"
session_hold_key "$window" Escape
must session_wait_exit
must session_expect_status 0

echo "-- with a PICTURE"
given=$E2E_WORK/given.bmp
must convert "$picture" -negate "BMP3:$given"
e2e_start_program as-installed "$given"
e2e_wait_running
window=$E2E_WINDOW
must session_client_shot "$window" "$E2E_KEEP/given-1.png"
must session_wait_new_picture "$window" "$E2E_KEEP/given-1.png" "$E2E_KEEP/given-2.png" 2000
check_screenshots "$E2E_FRAME_CHECK" "$given" "$E2E_KEEP/given-1.png" "$E2E_KEEP/given-2.png" "$E2E_WORK"
session_hold_key "$window" Escape
must session_wait_exit
must session_expect_status 0

echo "-- with a PICTURE that is not a BMP"
e2e_expect_refused_picture as-installed
echo "PASS"
