#!/usr/bin/env bash
# The native program's .deb as a Debian user gets it, built by CPack from the
# release build: Debian's checkers pass on it (lintian with no error or
# warning, desktop-file-validate, appstreamcli validate), its dependencies
# come from the program's libraries (and libgl1, which SDL opens), it claims
# no picture type (xdg-mime names it for none), and what it installs is
# where Linux looks; the program is hardened (hardening-check, and no hardening tag of
# lintian's) and SHA256SUMS checks the .deb. Then, unpacked with dpkg -x into
# a scratch root and started on a virtual display of its own from a folder
# that holds a background.bmp it would refuse: the title shows frames and
# the screenshots pass the picture check against its own picture; a PICTURE
# given shows instead, and so do a PNG, a JPEG and an 8-bit BMP; a PICTURE
# that is no picture is refused before any window, with exit code 1; with no
# display reachable, exit code 1 and a line naming it.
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
rm -f "$deb" "$build/SHA256SUMS"
(cd "$build" && cpack -G DEB >"$E2E_WORK/cpack.log" 2>&1) ||
  { cat "$E2E_WORK/cpack.log"; session_fail "cpack failed"; }
[ -f "$deb" ] || session_fail "cpack made no $(basename "$deb")"
echo "-- $(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "-- SHA256SUMS"
(cd "$build" && sha256sum -c SHA256SUMS) || session_fail "sha256sum -c SHA256SUMS"
grep -q "  $(basename "$deb")$" "$build/SHA256SUMS" || session_fail "SHA256SUMS does not list the .deb"

echo "-- lintian"
# Lintian says so when run as root; that notice is no finding. Every tag down
# to the informational ones is kept, for the hardening tags. One is left to
# the metainfo's own check below: Debian 13's lintian runs AppStream 1.0's
# validator, which warns of the two findings that check takes as infos; a
# lintian that does not know the tag (Debian 12's) refuses to be told of it,
# and an override in the package would be an error to it.
suppressed=()
if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
  suppressed=(--suppress-tags appstream-metadata-validation-failed)
fi
lintian --fail-on error,warning --display-level ">=info" "${suppressed[@]}" "$deb" 2>&1 |
  grep -v "^running with root privileges is not recommended!$" >"$E2E_WORK/lintian.log"
lintian_status=${PIPESTATUS[0]}
cat "$E2E_WORK/lintian.log"
[ "$lintian_status" -eq 0 ] || session_fail "lintian found errors or warnings"
if grep -q "hardening-" "$E2E_WORK/lintian.log"; then session_fail "lintian: a hardening tag"; fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "-- Depends: $depends"
# libgl1 too, which no library of the program's names: SDL opens its
# libGL.so.1 at run time.
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libjpeg62-turbo libpng16-16 libexif12 libtiff6 \
  libwebp7 libwebpdemux2 libgif7 liblcms2-2 libc6 libglu1-mesa libgl1; do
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
echo "-- no picture type's handler"
# Installed beside no picture viewer, the demo must not become what opens a
# person's pictures: xdg-mime (which xdg-open asks) names no default for
# them from the package's files alone, the desktop's cache made as
# desktop-file-utils' trigger makes it. Debian's mailcap entries come from the
# same MimeType key, so the entry claims none; a picture still opens with it
# from "Open With" and the command line (Exec takes a file).
grep -q '^MimeType=' "$root/usr/share/applications/quorrelin.desktop" &&
  session_fail "the desktop entry claims picture types (MimeType)"
grep -q '^Exec=quorrelin %f$' "$root/usr/share/applications/quorrelin.desktop" ||
  session_fail "the desktop entry's Exec takes no file"
grep -q '<mediatype>' "$root/usr/share/metainfo/quorrelin.metainfo.xml" &&
  session_fail "the metainfo claims picture types (mediatype)"
update-desktop-database "$root/usr/share/applications" || session_fail "update-desktop-database"
mkdir -p "$E2E_WORK/xdg/config" "$E2E_WORK/xdg/data"
for type in image/bmp image/jpeg image/png image/gif; do
  default=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_CONFIG_HOME="$E2E_WORK/xdg/config" XDG_CONFIG_DIRS="$E2E_WORK/xdg/config" \
    XDG_DATA_HOME="$E2E_WORK/xdg/data" XDG_DATA_DIRS="$root/usr/share" \
    xdg-mime query default "$type")
  [ -z "$default" ] || session_fail "xdg-mime names $default as what opens $type"
done
echo "no default for image/bmp, image/jpeg, image/png, image/gif"

echo "-- appstreamcli validate"
# The project owns no domain to name the component after, and a made-up
# reverse-DNS name would claim one: the ID stays the program's name, as the
# desktop entry's file is named. Nor has it a home page on the web, which
# AppStream 1.0 (Debian 13) asks for and 0.16 (Debian 12) knows nothing of.
# Those two findings are let pass, read from the validator's report (1.0
# takes no --override of the first); any other error or warning fails.
appstreamcli validate --no-net --format=yaml "$root/usr/share/metainfo/quorrelin.metainfo.xml" \
  >"$E2E_WORK/appstream.yaml"
grep -E "^- tag:|^  severity:|^Passed:" "$E2E_WORK/appstream.yaml"
grep -q "^Issues:\|^Passed: yes" "$E2E_WORK/appstream.yaml" || session_fail "appstreamcli gave no report"
findings=$(awk '/^- tag: / { tag = $3 } /^  severity: (error|warning)$/ { print tag }' "$E2E_WORK/appstream.yaml" |
  grep -v -x -e cid-desktopapp-is-not-rdns -e url-homepage-missing)
[ -z "$findings" ] || session_fail "appstreamcli refused the metainfo: $(tr '\n' ' ' <<<"$findings")"
# The manual page reads without complaint.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l \
  "$root/usr/share/man/man6/quorrelin.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || { echo "$man_warnings"; session_fail "the manual page has warnings"; }

echo "-- hardening-check"
# Control flow integrity needs the IBT/SHSTK note on every object linked,
# and Debian 12's C start files (Scrt1.o, crti.o) carry none: no program
# built on it has the mark, Debian's own neither. Debian 13's hardening-check
# asks for the same mark again as branch protection (on amd64, dpkg's
# "branch" feature is -fcf-protection): left out alike where it knows the
# check. The rest must pass.
skipped=(--nocfprotection)
if hardening-check --help 2>&1 | grep -q -- --nobranchprotection; then skipped+=(--nobranchprotection); fi
hardening-check "${skipped[@]}" "$program" || session_fail "hardening-check"

# The release build: stripped, without sanitizers.
file -b "$program" | grep -q ", stripped" || session_fail "the program is not stripped"
if nm -D "$program" | grep -q "__asan\|__ubsan"; then session_fail "the program has sanitizers"; fi

echo "-- the command line"
message_text=$build/tests/e2e_native/message_text
bash "$here/../e2e_native/command_line.sh" "$program" "$version" "$message_text" ||
  session_fail "the command line"
echo "-- no display"
bash "$here/../e2e_native/no_display.sh" "$program" "$message_text" || session_fail "without a display"

echo "-- from a folder holding a background.bmp it would refuse"
e2e_start_display
printf 'Not a picture: a stray file in the folder the program starts in.\n' >"$E2E_WORK/stray.bmp"
E2E_STRAY=$E2E_WORK/stray.bmp e2e_start_program as-installed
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

echo "-- a PNG, a JPEG and an 8-bit BMP"
e2e_expect_formats_shown as-installed "$E2E_FRAME_CHECK"

echo "-- with a PICTURE that is no picture"
e2e_expect_refused_picture as-installed
echo "PASS"
