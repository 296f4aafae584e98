#!/usr/bin/env bash
# The fatal report as a user meets it under Wine: fault_trigger.exe ends in
# the given way, the one box it shows must be captioned "Error!" with the stop
# icon and no owner, say "\r\nRunError #<number> at <8 hex digits>\r\n", and
# once dismissed the process must end with exit code 4.
#
#   fatal_box_test.sh <directory of the two exes> access|memory <number>
set -uo pipefail
dir=$1 kind=$2 number=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run inside tools/wine-session.sh"
  exit 77
fi
out=$(bash "$here/drive_boxes.sh" "$dir/read_box.exe" 60 "$dir" fault_trigger.exe "$kind")
echo "$out"
expected="box caption=[Error!] text=[\\r\\nRunError #$number at XXXXXXXX\\r\\n] icon=stop owner=no
exit=4"
# The address differs from build to build; its form does not.
if [ "$(sed -E 's/ at [0-9A-F]{8}\\r/ at XXXXXXXX\\r/' <<<"$out")" = "$expected" ]; then
  echo "ok"
  exit 0
fi
echo "expected:"
echo "$expected"
exit 1
