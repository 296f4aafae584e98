#!/usr/bin/env bash
# Fails when shellcheck warns about a shell script of the tree, tracked or
# new and not ignored: every *.sh, and every other file that starts with a
# shell's #! line (.ci/run).
#
#   tests/style/shellcheck.sh TREE [shellcheck program=shellcheck]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/style/tree_files.sh
source "$here/tree_files.sh" "${1:-}"
shellcheck=${2:-shellcheck}

files=()
while IFS= read -r file; do
  case "$file" in
    *.sh) files+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)' && files+=("$file") ;;
  esac
done < <(tree_files)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no shell scripts found in $PWD" >&2; exit 1; }
if ! "$shellcheck" -S warning -f gcc "${files[@]}"; then
  echo "FAIL: shellcheck warns about the places above" >&2
  exit 1
fi
echo "${#files[@]} shell scripts without a shellcheck warning"
