#!/usr/bin/env bash
# The exe is a 32-bit GUI program that needs nothing but Windows' own DLLs.
set -u
exe=$1
objdump=$2
echo "file: $(file -b "$exe")"
# Read from the header's own fields (objdump), not file's words for them,
# which change between its versions ("Intel 80386", later "Intel i386").
header=$("$objdump" -p -f "$exe")
grep -q -E "file format pei-i386$" <<<"$header" &&
    grep -q -E "^Magic[[:space:]]+010b[[:space:]]" <<<"$header" &&
    grep -q -E "^Subsystem[[:space:]]+00000002[[:space:]]" <<<"$header" ||
    { echo "FAIL: not a PE32 GUI program for Intel 80386"; exit 1; }
dlls=$("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports:" $dlls
[ -n "$dlls" ] || { echo "FAIL: no imports found"; exit 1; }
for dll in $dlls; do
    case "$dll" in
        kernel32.dll | user32.dll | gdi32.dll | opengl32.dll | glu32.dll | msvcrt.dll) ;;
        *) echo "FAIL: imports $dll, which a bare Windows does not have"; exit 1 ;;
    esac
done
echo "PASS"
