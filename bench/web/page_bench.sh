#!/usr/bin/env bash
# Measures the web page beside a bare WebGL 2 page, in headless Chromium and
# Firefox, and records the figures in docs/performance.md (its section "Web
# page"):
#   bash bench/web/page_bench.sh [RUNS]
# Builds the page (build/web), installs the browser driver (npm ci in
# tests/web), starts a virtual display for Firefox and runs
# bench/web/page_bench.js. RUNS (default 5) is the number of first-frame runs
# of each page; QUORRELIN_WEB_BROWSERS picks fewer browsers. Takes a few
# minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/session.sh
runs=${1:-5}
browsers=${QUORRELIN_WEB_BROWSERS:-chromium firefox}

bash tools/setup.sh >&2
bash tools/build.sh web >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
# Headless Firefox gets a WebGL context only with an X server.
case " $browsers " in *" firefox "*) must session_start_display >&2 ;; esac
node bench/web/page_bench.js "$runs" docs/performance.md "$browsers"
