#!/usr/bin/env bash
# The release is the same bytes whoever builds it, wherever and whenever:
# builds the exe, the release zip with its SHA256SUMS, the web page, and the
# native .deb with its SHA256SUMS twice,
# from two copies of the tracked tree in folders of different name lengths,
# the second later, in another time zone and umask, with its sources touched
# to another date, and compares every byte. Also: no copy's folder appears in
# any of those files, and `sha256sum -c SHA256SUMS` passes.
#
#   tests/release/reproducible.sh [work folder]
# Without a work folder a temporary one is made and removed again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

if [ -n "${1:-}" ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d -t quorrelin-reproducible.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
work=$(cd "$work" && pwd)
# The builds take their dates from the last commit (or the fixed fallback),
# never from the caller's environment.
unset SOURCE_DATE_EPOCH

fail() {
  echo "FAIL: $*"
  exit 1
}

# copy_tree DIR: the tracked files as they are in the working tree. From a git
# checkout, a clone of its commit with the working tree's tracked files laid
# over it, so that the build finds the same last commit; without git, a plain
# copy of everything but the build folders.
copy_tree() {
  local dir=$1
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git clone -q --no-checkout "$root" "$dir"
    git -C "$dir" checkout -q "$(git -C "$root" rev-parse HEAD)"
    (cd "$root" && git ls-files -z --deleted) | (cd "$dir" && xargs -0 -r rm -f --)
    (cd "$root" && git ls-files -z --cached | while IFS= read -r -d '' f; do
      [ -e "$f" ] && printf '%s\0' "$f"
    done) | tar -C "$root" --null -T - -cf - | tar -C "$dir" -xf -
  else
    tar -C "$root" --exclude=./build --exclude=./out -cf - . | tar -C "$dir" -xf -
  fi
}

# build_one DIR KIND: one of the builds below, its output in DIR.KIND.log.
build_one() {
  local dir=$1 kind=$2
  cd "$dir" || return 1
  case $kind in
    deb)
      cmake --preset release -DQUORRELIN_TESTS=OFF >"$dir.deb.log" 2>&1 &&
        cmake --build --preset release --target package >>"$dir.deb.log" 2>&1
      ;;
    windows)
      cmake --preset windows >"$dir.windows.log" 2>&1 &&
        cmake --build --preset windows --target release_zip >>"$dir.windows.log" 2>&1
      ;;
    web)
      cmake --preset web >"$dir.web.log" 2>&1 &&
        cmake --build --preset web --target quorrelin_web >>"$dir.web.log" 2>&1
      ;;
  esac
}

# build DIR: the exe with its release zip, the web page, and the native
# program's .deb (the release build without its tests); nothing else. Only
# what QUORRELIN_REPRODUCE names, where it is set (windows, web, deb). The
# three are independent and made side by side: each one's configuring and
# linking, which take one core, overlap the others' compiling.
build() {
  local dir=$1 kind pids=() kinds=() i failed=
  for kind in deb windows web; do
    if wanted "$kind"; then
      (build_one "$dir" "$kind") &
      pids+=($!)
      kinds+=("$kind")
    fi
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      tail -n 40 "$dir.${kinds[$i]}.log"
      echo "FAIL: the ${kinds[$i]} build in $dir failed"
      failed=1
    fi
  done
  [ -z "$failed" ] || exit 1
}

# QUORRELIN_REPRODUCE: the builds to make, all three unless it says.
wanted() { [[ " ${QUORRELIN_REPRODUCE:-windows web deb} " == *" $1 "* ]]; }

first=$work/a
second=$work/second-copy-with-a-longer-name
rm -rf "$first" "$second"

echo "== building in $first"
copy_tree "$first"
(umask 022 && export TZ=UTC && build "$first")
finished=$(date +%s)

echo "== building in $second, later, elsewhere in time"
copy_tree "$second"
# Sources dated otherwise than the clone left them.
find "$second" -path "$second/.git" -prune -o -type f -exec touch -d '2003-04-05 06:07:08' {} +
# The zip keeps times in two-second steps: the second build starts at least
# two seconds after the first ended.
while [ "$(date +%s)" -lt $((finished + 2)) ]; do sleep 0.2; done
(umask 077 && export TZ=QST-13:45 && build "$second")

files=()
if wanted windows; then
  files+=(build/windows/bin/quorrelin.exe build/windows/quorrelin-1.0.0-win32.zip
    build/windows/SHA256SUMS)
fi
if wanted web; then
  # The page, its scripts and style, the module, their compressed copies and
  # the page's picture: every file the page is made of.
  for file in "$first"/build/web/bin/{index.html,*.js,*.css,quorrelin.wasm,*.gz,*.br,background.png}; do
    files+=("${file#"$first"/}")
  done
fi
if wanted deb; then
  files+=(build/release/quorrelin_1.0.0_amd64.deb build/release/SHA256SUMS)
fi

# first_difference FILE: says where the two builds' FILE first differ.
first_difference() {
  local a=$first/$1 b=$second/$1
  cmp "$a" "$b" || true
  echo "first differing bytes (offset, octal in the first, in the second):"
  cmp -l "$a" "$b" 2>/dev/null | head -n 8 || true
  case "$1" in
    *.zip)
      if command -v zipinfo >/dev/null; then
        echo "entries (zipinfo -v), first build < > second:"
        diff <(zipinfo -v "$a" 2>&1 | sed 1d) <(zipinfo -v "$b" 2>&1 | sed 1d) | head -n 20 || true
      fi
      ;;
    *.deb)
      echo "entries (dpkg-deb -c), first build < > second:"
      diff <(dpkg-deb -c "$a" 2>&1) <(dpkg-deb -c "$b" 2>&1) | head -n 20 || true
      ;;
    *.exe)
      echo "PE headers (objdump -p), first build < > second:"
      diff <(i686-w64-mingw32-objdump -p "$a" | sed 1,2d) \
        <(i686-w64-mingw32-objdump -p "$b" | sed 1,2d) | head -n 20 || true
      ;;
    *) diff <(strings -a "$a") <(strings -a "$b") | head -n 20 || true ;;
  esac
}

status=0
for file in "${files[@]}"; do
  for dir in "$first" "$second"; do
    [ -f "$dir/$file" ] || fail "the build in $dir made no $file"
    # A folder's name inside a file would make it differ with the folder.
    if grep -a -q -F "$dir" "$dir/$file"; then
      echo "FAIL: $file of $dir names its build folder: $(strings -a "$dir/$file" | grep -F -m 1 "$dir")"
      status=1
    fi
  done
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same bytes: $file ($(stat -c %s "$first/$file") bytes)"
  else
    echo "FAIL: $file differs between the two builds"
    first_difference "$file"
    status=1
  fi
done

# What a user does with a download.
for dir in "$first" "$second"; do
  for folder in windows release; do
    [ -f "$dir/build/$folder/SHA256SUMS" ] || continue
    (cd "$dir/build/$folder" && sha256sum -c SHA256SUMS) ||
      { echo "FAIL: sha256sum -c SHA256SUMS in $dir/build/$folder"; status=1; }
  done
done

[ $status -eq 0 ] || exit 1
echo "PASS"
