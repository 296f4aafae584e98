#!/usr/bin/env bash
# Fails when a C++ file of the tree, tracked or new and not ignored, is not
# laid out as .clang-format says, and prints each place with clang-format's
# own message. `clang-format -i FILE`
# mends one (CONTRIBUTING.md).
#
#   tests/style/clang_format.sh TREE [clang-format program=clang-format]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/style/tree_files.sh
source "$here/tree_files.sh" "${1:-}"
format=${2:-clang-format}

mapfile -t files < <(tree_files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no C++ files found in $PWD" >&2; exit 1; }
if ! "$format" --dry-run --Werror "${files[@]}"; then
  echo "FAIL: the places above are not formatted; run $format -i on their files" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
