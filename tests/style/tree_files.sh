# shellcheck shell=bash
# Sourced by the style checks: enters the source tree and lists its files,
# tracked or new, that git does not ignore, so that a file is checked before
# it is added; or ends the check with exit code 2 where they cannot be listed.
#
#   source tree_files.sh TREE     then: tree_files [git ls-files pattern ...]
cd "${1:?usage: the source tree}" || exit 2
command -v git >/dev/null || { echo "git is needed to list the tree's files" >&2; exit 2; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "$PWD is not a git work tree: its files cannot be listed" >&2; exit 2; }

# Still there: a file deleted but not yet committed is not checked.
tree_files() {
  local file
  git ls-files -z --cached --others --exclude-standard -- "$@" | sort -zu |
    while IFS= read -r -d '' file; do
      [ -f "$file" ] && printf '%s\n' "$file"
    done
}
