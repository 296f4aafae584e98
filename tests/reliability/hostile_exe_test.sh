#!/usr/bin/env bash
# quorrelin.exe under Wine with hostile background.bmp files: the boxes it
# shows are read and dismissed as a user would, and each run must end the
# way it should — exit code 1 after "Unable to load background.bmp", 4
# after the fatal report when the memory cannot be had, or 0 after Escape
# when the picture loads — never a crash or a hang.
#
#   hostile_exe_test.sh <windows build dir>
# Needs the Wine session and display of tools/wine-session.sh.
set -uo pipefail
build=$1
helpers=$build/tests/reliability
# Without the session the exe's answers cannot be seen: a failed run, not a
# reason to pass over it.
if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  echo "FAIL: no display or Wine prefix: run inside tools/wine-session.sh"
  exit 1
fi
scratch=$(mktemp -d -t quorrelin-hostile.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp "$build/bin/quorrelin.exe" "$scratch/"

# Regular expressions over the lines that drive_boxes.sh prints.
u='box caption=\[Loading Textures\] text=\[Unable to load background\.bmp\] icon=none owner=no'
r='box caption=\[BMP Unit\] text=\[[^]]+\] icon=none owner=no'
f='box caption=\[Error!\] text=\[\\r\\nRunError #203 at [0-9A-F]{8}\\r\\n\] icon=stop owner=no'
running="running title=\[Quorrelin by Orbelund {3}\[[1-9][0-9]* FPS\]\]"
refused="^($r
)?$u
exit=1$"
refused_or_fatal="^(($r
)?$u
exit=1|$f
exit=4)$"
loads="^$running
exit=0$"

declare -a names expects
add() { names+=("$1"); expects+=("$2"); }
add "sound 4x4" "$loads"
add "ends at byte 3 of the colour table" "^box caption=\\[BMP Unit\\] text=\\[Error reading palette\\] icon=none owner=no
$u
exit=1$"
add "ends at byte 10 of the headers" "$refused"
add "ends at byte 24 of the pixels" "^box caption=\\[BMP Unit\\] text=\\[Error reading bitmap data\\] icon=none owner=no
$running
exit=0$"
add "colour count 0xFFFFFFFF" "$refused_or_fatal"
add "image size 0xFFFFFFFF" "$refused_or_fatal"
add "overflowing 65536x65536" "$refused_or_fatal"
add "0 bits per pixel" "$refused"
add "8 bits per pixel" "^(($r
)?$u
exit=1|$running
exit=0)$"
add "missing" "^box caption=\\[BMP Unit\\] text=\\[Error opening \"background.bmp\\] icon=none owner=no
$u
exit=1$"

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  rm -f "$scratch/background.bmp"
  if [ "$name" != "missing" ]; then
    wine "$helpers/write_hostile.exe" "$name" 'Z:'"$scratch/background.bmp" >/dev/null 2>&1 ||
      { echo "cannot write \"$name\""; status=1; continue; }
  fi
  out=$(bash "$(dirname "$0")/drive_boxes.sh" "$helpers/read_box.exe" 60 \
        "$scratch" quorrelin.exe 2>/dev/null)
  if [[ "$out" =~ ${expects[$i]} ]]; then verdict=ok; else verdict=FAILED; status=1; fi
  echo "== $name: $verdict"
  sed 's/^/   /' <<<"$out"
done
exit $status
