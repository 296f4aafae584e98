#!/usr/bin/env bash
# The fatal report as a user meets it under Wine: fault_trigger.exe ends in
# the given way, the one box it shows must be captioned "Error!" with the stop
# icon and no owner, say "\r\nRunError #<number> at <8 hex digits>\r\n", the
# address inside the code that failed (whose bounds fault_trigger.exe writes
# to fault_site.txt), and once dismissed the process must end with exit code 4.
#
#   fatal_box_test.sh <directory of the two exes> access|memory|stack <number>
set -uo pipefail
dir=$1 kind=$2 number=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "FAIL: $*"
  exit 1
}
# Without the session this test cannot see the box: that is a failure of the
# run, not a reason to pass over it.
[ -n "${DISPLAY:-}" ] || fail "no display: run inside tools/wine-session.sh"
[ -n "${WINEPREFIX:-}" ] || fail "no Wine prefix: run inside tools/wine-session.sh"
rm -f "$dir/fault_site.txt"
out=$(bash "$here/drive_boxes.sh" "$dir/read_box.exe" 60 "$dir" fault_trigger.exe "$kind")
echo "$out"
expected="box caption=[Error!] text=[\\r\\nRunError #$number at XXXXXXXX\\r\\n] icon=stop owner=no
exit=4"
# The address differs from build to build; its form does not.
if [ "$(sed -E 's/ at [0-9A-F]{8}\\r/ at XXXXXXXX\\r/' <<<"$out")" != "$expected" ]; then
  echo "expected:"
  echo "$expected"
  fail "the box or the exit code"
fi
read -r begin end <"$dir/fault_site.txt" || fail "fault_trigger.exe wrote no fault_site.txt"
address=$(sed -nE 's/.* at ([0-9A-F]{8})\\r\\n\].*/\1/p' <<<"$out")
echo "address $address, failing code $begin-$end"
if ((16#$address < 16#$begin || 16#$address >= 16#$end)); then
  fail "the address $address is not inside the code that failed ($begin-$end)"
fi
echo "ok"
