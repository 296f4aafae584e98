#!/usr/bin/env bash
# The .deb as a user of another Debian release meets it, on a fresh system
# of that release (tools/debian-release.sh --deb FILE RELEASE runs it there,
# as root): apt installs it with its Depends from that release's archive;
# the menu entry's command (its Exec line, no file given) starts it in the
# user's home folder on a virtual display; its window shows the installed
# picture through the tumbling silhouette, as the picture check of the
# native tests sees it, in two screenshots that differ; Escape ends it with
# exit code 0. The tools that watch it (Xvfb, xdotool, ImageMagick) are
# installed only after the package, so that they cannot stand in for a
# dependency it lacks.
#
#   deb_on_release.sh PACKAGE.deb
# Beside it: session.sh, picture_check.sh and frame_check from the release
# build that made the package. Screenshots go to shots/ beside it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=${1:?usage: deb_on_release.sh PACKAGE.deb}
# shellcheck source=tools/lib/session.sh
source "$here/session.sh"
# shellcheck source=tests/e2e/picture_check.sh
source "$here/picture_check.sh"
shots=$here/shots
work=$(mktemp -d)
session_on_exit "rm -rf '$work'"
mkdir -p "$shots"
export DEBIAN_FRONTEND=noninteractive

echo "-- apt installs $(basename "$deb") on Debian $(cat /etc/debian_version)"
apt-get -o DPkg::Lock::Timeout=900 update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; session_fail "apt-get update"; }
apt-get -o DPkg::Lock::Timeout=900 install -y -q "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; session_fail "apt-get install refused the package"; }
grep -E "^(Setting up|Unpacking) quorrelin" "$work/apt.log"
apt-get -o DPkg::Lock::Timeout=900 install -y -q xvfb xdotool x11-utils imagemagick >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; session_fail "the watching tools could not be installed"; }

entry=/usr/share/applications/quorrelin.desktop
[ -f "$entry" ] || session_fail "no menu entry $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The entry's field codes stand for files the user opens with it: none here.
command=$(sed -E 's/ %[fFuU]//g' <<<"$exec_line")
echo "-- the menu entry's command: $exec_line, started as: $command"
picture=/usr/share/quorrelin/background.bmp
[ -f "$picture" ] || session_fail "no installed picture $picture"

must session_start_display 2200
# shellcheck disable=SC2086 # the entry's command line, split as a launcher splits it
session_start_program "$HOME" "$work/program" $command
session_wait_running 60 ||
  { cat "$work/program.err"; session_fail "$SESSION_ERROR"; }
window=$SESSION_WINDOW
echo "-- its window: $(session_title "$window")"
must session_client_shot "$window" "$shots/installed-1.png"
must session_wait_new_picture "$window" "$shots/installed-1.png" "$shots/installed-2.png" 2000
check_screenshots "$here/frame_check" "$picture" "$shots/installed-1.png" "$shots/installed-2.png" "$work"
session_hold_key "$window" Escape
must session_wait_exit
must session_expect_status 0
echo "PASS"
