#!/usr/bin/env bash
# The style checks on a fixture repository: a C++ file, a header and a script
# that are new, not yet added, are checked as tracked ones are, and fail when
# they are not in the tree's style; the same files where git ignores them are
# not.
# Usage: new_files_test.sh SOURCE_DIR CLANG_FORMAT SHELLCHECK
set -u
source=$1
format=$2
shellcheck=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree
mkdir "$tree"
cp "$source/.clang-format" "$tree/" || fail "cannot copy .clang-format"
git -C "$tree" init -q || fail "git init failed"
printf 'int Sum(int a, int b) {\n    return a + b;\n}\n' >"$tree/tracked.cpp"
printf '#!/usr/bin/env bash\necho "tracked"\n' >"$tree/tracked.sh"
git -C "$tree" add tracked.cpp tracked.sh .clang-format

check() { # check WHICH: runs one style check on the fixture, its output in $work/out
  status=0
  case $1 in
    format) bash "$source/tests/style/clang_format.sh" "$tree" "$format" >"$work/out" 2>&1 ;;
    shell) bash "$source/tests/style/shellcheck.sh" "$tree" "$shellcheck" >"$work/out" 2>&1 ;;
  esac || status=$?
  cat "$work/out"
  echo "-- $1: exit code $status"
}

check format
[ "$status" -eq 0 ] || fail "the format check fails on a formatted tree"
check shell
[ "$status" -eq 0 ] || fail "shellcheck fails on a clean tree"

# New files, laid out badly, never added.
mkdir "$tree/new"
printf 'int  Twice( int a ){return 2*a;}\n' >"$tree/new/unadded.cpp"
printf '#!/usr/bin/env bash\ncd $1\n' >"$tree/new/unadded.sh"
check format
[ "$status" -ne 0 ] || fail "an unadded, misformatted C++ file passes the format check"
grep -q "new/unadded.cpp" "$work/out" || fail "the format check does not name the new file"
# A header alone, the source laid out again.
printf 'int Twice(int a) {\n    return 2 * a;\n}\n' >"$tree/new/unadded.cpp"
printf '#pragma once\nint  Twice( int a );\n' >"$tree/new/unadded.h"
check format
[ "$status" -ne 0 ] || fail "an unadded, misformatted header passes the format check"
grep -q "new/unadded.h" "$work/out" || fail "the format check does not name the new header"
check shell
[ "$status" -ne 0 ] || fail "an unadded script with a warning passes shellcheck"
grep -q "new/unadded.sh" "$work/out" || fail "shellcheck does not name the new script"

# The same files where git ignores them (a build folder) are not the tree's.
printf 'new/\n' >"$tree/.gitignore"
check format
[ "$status" -eq 0 ] || fail "the format check reads a file that git ignores"
check shell
[ "$status" -eq 0 ] || fail "shellcheck reads a file that git ignores"
echo "PASS"
