#!/usr/bin/env bash
# Fails when a tracked text file names a folder beside the repository or an
# absolute path of one machine: a clone anywhere must build and test with
# what it holds. System paths (/usr/..., X's /tmp/.X11-unix) are not one
# machine's and may be named.
#
#   tests/tree/tracked_paths.sh [source tree=the repository holding this script]
set -uo pipefail
tree=${1:-$(dirname "$0")/../..}
cd "$tree" || exit 2
command -v git >/dev/null || { echo "git is needed to list the tracked files" >&2; exit 2; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$PWD is not a git work tree: the tracked files cannot be listed" >&2; exit 2; }

# The brackets keep this file from matching its own patterns.
outside='\.\./[s]hared'
machine='(^|[^A-Za-z0-9_.~-])/(wor[k]|hom[e]|roo[t]|User[s]|mn[t])/|(^|[^A-Za-z0-9_.~-])/tm[p]/[^.]|[A-Za-z]:\\User[s]\\'
status=0
# -I: pictures and other binary files are not read.
if git grep -n -I -E "$outside" -- . >&2; then
  echo "FAIL: the lines above name a folder outside the repository" >&2
  status=1
fi
if git grep -n -I -E "$machine" -- . >&2; then
  echo "FAIL: the lines above name an absolute path of one machine" >&2
  status=1
fi
[ $status -eq 0 ] && echo "no tracked file names a path outside the tree or of one machine"
exit $status
