#!/usr/bin/env bash
# The web page's tests: builds the page (build/web/bin), installs the test
# driver (puppeteer-core, which downloads no browser) and the auditors
# (Lighthouse, html-validate, axe-core) with npm ci in
# tests/web, and runs tests/web/*.test.js against the page served on
# 127.0.0.1, first in headless Chromium, then in headless Firefox, which
# gets a WebGL context only with an X server: a virtual display of its own,
# stopped at the end. The two browsers run side by side, each its files one
# after another; each one's report is printed whole once it is done.
# QUORRELIN_WEB_BROWSERS picks fewer ("chromium" or "firefox"). Exits
# non-zero when a test fails in either.
#
#   tools/web-tests.sh [FILE.test.js ...] [--test-name-pattern=PATTERN ...]
# Files (named as in tests/web, or by their path) run those alone; options
# of node --test that start with --test- go to it (tools/check.sh web is
# the inner loop that uses them).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/session.sh
browsers=${QUORRELIN_WEB_BROWSERS:-chromium firefox}

files=()
options=()
for argument in "$@"; do
  case $argument in
    --test-*) options+=("$argument") ;;
    -*) echo "web-tests.sh: unknown option '$argument' (FILE.test.js ... and --test-* options of node --test)" >&2; exit 2 ;;
    *)
      name=${argument#tests/web/}
      if [ ! -f "tests/web/$name" ] || [[ $name != *.test.js ]]; then
        echo "web-tests.sh: no web test file '$argument' in tests/web (one of: $(cd tests/web && echo ./*.test.js | sed 's|\./||g'))" >&2
        exit 2
      fi
      files+=("$name")
      ;;
  esac
done

for tool in node npm; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "the web tests need $tool (Node.js 18 or later)" >&2; exit 1; }
done

if ! bash tools/build.sh web; then
  echo "== the web build FAILED: no test was run" >&2
  exit 1
fi
echo "== installing the test driver (npm ci in tests/web)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

reports=$(mktemp -d -t quorrelin-web-tests.XXXXXX)
session_on_exit "rm -rf '$reports'"
pids=()
for browser in $browsers; do
  case $browser in
    chromium) ;;
    firefox) [ -n "${SESSION_XVFB_PID:-}" ] || must session_start_display ;;
    *) echo "unknown browser '$browser' in QUORRELIN_WEB_BROWSERS" >&2; exit 1 ;;
  esac
  (cd tests/web && QUORRELIN_BROWSER=$browser node --test "${options[@]}" "${files[@]}") >"$reports/$browser" 2>&1 &
  pids+=($!)
  # Not left running when this script is stopped.
  session_on_exit "session_stop_pid $!"
done
status=0
set -- "${pids[@]}"
for browser in $browsers; do
  echo "== web tests, in headless $browser"
  wait "$1" || status=1
  shift
  cat "$reports/$browser"
done
exit $status
