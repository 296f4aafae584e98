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
#                      [--repeat until-fail:N]
# Files (named as in tests/web, or by their path) run those alone; options
# of node --test that start with --test- go to it (tools/check.sh web is
# the inner loop that uses them). --repeat runs the tests N times in a row
# (as ctest's option of that name), the page built once, and stops at the
# first round that fails: a test that waits for a stand-in rather than what
# it checks fails so, on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/session.sh
browsers=${QUORRELIN_WEB_BROWSERS:-chromium firefox}

files=()
options=()
rounds=1
while [ $# -gt 0 ]; do
  argument=$1
  shift
  case $argument in
    --repeat | --repeat=*)
      if [ "$argument" = --repeat ]; then
        rounds=${1:-}
        [ $# -eq 0 ] || shift
      else
        rounds=${argument#--repeat=}
      fi
      rounds=${rounds#until-fail:}
      [[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "web-tests.sh: --repeat takes until-fail:N, N a count" >&2; exit 2; }
      ;;
    --test-*) options+=("$argument") ;;
    -*) echo "web-tests.sh: unknown option '$argument' (FILE.test.js ..., --test-* options of node --test, --repeat until-fail:N)" >&2; exit 2 ;;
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
for browser in $browsers; do
  case $browser in
    chromium) ;;
    firefox) [ -n "${SESSION_XVFB_PID:-}" ] || must session_start_display ;;
    *) echo "unknown browser '$browser' in QUORRELIN_WEB_BROWSERS" >&2; exit 1 ;;
  esac
done
status=0
for round in $(seq 1 "$rounds"); do
  [ "$rounds" -eq 1 ] || echo "== round $round of $rounds"
  pids=()
  for browser in $browsers; do
    (cd tests/web && QUORRELIN_BROWSER=$browser node --test "${options[@]}" "${files[@]}") >"$reports/$browser" 2>&1 &
    pids+=($!)
    # Not left running when this script is stopped.
    session_on_exit "session_stop_pid $!"
  done
  set -- "${pids[@]}"
  for browser in $browsers; do
    echo "== web tests, in headless $browser"
    wait "$1" || status=1
    shift
    cat "$reports/$browser"
  done
  if [ $status -ne 0 ]; then
    [ "$rounds" -eq 1 ] || echo "== round $round of $rounds FAILED"
    break
  fi
done
exit $status
