#!/usr/bin/env bash
# The exe's smoke under Wine set to one version of Windows, in a Wine prefix
# of its own (the session's serves the other tests meanwhile): the version
# took (`ver` and the registry say so), then the title with frames, the
# picture through the silhouette and Escape with exit code 0
# (screenshot.sh), and without the picture its two boxes and exit code 1
# (missing_picture.sh).
#
#   windows_version.sh winxp|win7|win10 EXE BACKGROUND FRAME_CHECK
# Needs the display of the test session (tools/wine-session.sh).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/session.sh"
version=$1 exe=$2 picture=$3 check=$4

case "$version" in
  winxp) number=5.1 product="Microsoft Windows XP" ;;
  win7) number=6.1 product="Microsoft Windows 7" ;;
  # Windows 10 itself keeps CurrentVersion at 6.3 for old programs, as Wine
  # 10 (Debian 13) writes it; Wine 8 (Debian 12) writes 10.0. `ver` says
  # 10.0 in both.
  win10) number=10.0 registry="10.0|6.3" product="Microsoft Windows 10" ;;
  *) session_fail "unknown Windows version '$version' (winxp, win7 or win10)" ;;
esac
[ -n "${DISPLAY:-}" ] || session_fail "no display: run inside tools/wine-session.sh"

unset QUORRELIN_WINEPREFIX
must session_start_wine
winecfg -v "$version" </dev/null >/dev/null 2>&1 || session_fail "winecfg -v $version failed"

# registry_value NAME: a value of the version key, as reg query prints it.
registry_value() {
  wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n -E "s/^ +$1 +REG_SZ +(.*)\$/\\1/p"
}
said=$(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep -v '^$')
echo "ver: $said"
[[ $said == "Microsoft Windows $number."* ]] || session_fail "ver says '$said', not $number"
[[ "$(registry_value CurrentVersion)" =~ ^(${registry:-$number})$ ]] ||
  session_fail "the registry's CurrentVersion is '$(registry_value CurrentVersion)', not ${registry:-$number}"
[ "$(registry_value ProductName)" = "$product" ] ||
  session_fail "the registry's ProductName is '$(registry_value ProductName)', not $product"

keep=${E2E_KEEP:-$PWD/e2e-$version}
echo "== the picture through the silhouette, Escape"
E2E_KEEP=$keep/screenshot bash "$here/screenshot.sh" "$exe" "$picture" "$check" ||
  session_fail "the demo as $product"
echo "== no picture"
E2E_KEEP=$keep/missing-picture bash "$here/missing_picture.sh" "$exe" "$picture" ||
  session_fail "the missing picture as $product"
echo "PASS as $product"
