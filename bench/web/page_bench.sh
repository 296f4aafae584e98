#!/usr/bin/env bash
# Measures the web page beside a page written by hand that draws the same
# scene (bench/web/hand/) and a bare WebGL 2 page, in headless Chromium and
# Firefox, checks the page's weight against its budget and its pixels
# against the hand-written page's, and records the figures in
# docs/performance.md (its section "Web page"):
#   bash bench/web/page_bench.sh [RUNS]
# Builds the page (build/web), installs the browser driver (npm ci in
# tests/web), starts a virtual display for Firefox and runs
# bench/web/page_bench.js. RUNS (default and least 7) is the number of runs
# of each page for each figure; QUORRELIN_WEB_BROWSERS picks fewer browsers.
# Takes about five minutes per browser; exits with 1 when the page is over
# its weight budget or draws other pixels than the hand-written page.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/session.sh
runs=${1:-7}
browsers=${QUORRELIN_WEB_BROWSERS:-chromium firefox}

bash tools/setup.sh >&2
bash tools/build.sh web >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
# Headless Firefox gets a WebGL context only with an X server.
case " $browsers " in *" firefox "*) must session_start_display >&2 ;; esac
node bench/web/page_bench.js "$runs" docs/performance.md "$browsers"
