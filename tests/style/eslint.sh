#!/usr/bin/env bash
# Fails when ESLint finds a fault in the tree's JavaScript, tracked or new
# and not ignored: the page's modules, its server, the tools, the web tests
# and the benchmark's driver, each kind with its own globals
# (tests/style/eslint/eslint.config.js, ESLint's recommended rules and a few
# of ours). ESLint is the one the lockfile pins (tests/style/eslint), put
# there with npm ci the first time and again when the lockfile changes.
#
#   tests/style/eslint.sh TREE [LINT_DIR=tests/style/eslint beside this script]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lint=${2:-$here/eslint}
# shellcheck source=tests/style/tree_files.sh
source "$here/tree_files.sh" "${1:-}"

for tool in node npm; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "FAIL: the JavaScript check needs $tool (Node.js 18.18 or later): bash tools/setup.sh native" >&2; exit 1; }
done
# npm ci writes node_modules/.package-lock.json last: one older than the
# lockfile is an install of another lockfile's, or one cut short.
if [ ! -f "$lint/node_modules/.package-lock.json" ] ||
   [ "$lint/package-lock.json" -nt "$lint/node_modules/.package-lock.json" ]; then
  (cd "$lint" && npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "FAIL: npm ci in $lint could not install ESLint" >&2; exit 1; }
fi

files=()
while IFS= read -r file; do files+=("$file"); done < <(tree_files '*.js' '*.mjs' '*.cjs')
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no JavaScript found in $PWD" >&2; exit 1; }
# Run from the tree, whose paths the config's patterns are.
if ! "$lint/node_modules/.bin/eslint" --config "$lint/eslint.config.js" --no-warn-ignored --max-warnings 0 \
    "${files[@]}"; then
  echo "FAIL: ESLint finds the faults above" >&2
  exit 1
fi
echo "${#files[@]} JavaScript files without an ESLint finding"
