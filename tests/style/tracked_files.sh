# shellcheck shell=bash
# Sourced by the style checks: enters the source tree and lists its tracked
# files, or ends the check with exit code 2 where they cannot be listed.
#
#   source tracked_files.sh TREE     then: tracked_files [git ls-files pattern ...]
cd "${1:?usage: the source tree}" || exit 2
command -v git >/dev/null || { echo "git is needed to list the tracked files" >&2; exit 2; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$PWD is not a git work tree: the tracked files cannot be listed" >&2; exit 2; }

# Tracked and still there: a file deleted but not yet committed is not checked.
tracked_files() {
  local file
  git ls-files -z -- "$@" | while IFS= read -r -d '' file; do
    [ -f "$file" ] && printf '%s\n' "$file"
  done
}
