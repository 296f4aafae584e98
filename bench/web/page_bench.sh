#!/usr/bin/env bash
# Measures the web page in headless Chromium and records the figures in
# docs/performance.md (its section "Web page"):
#   bash bench/web/page_bench.sh [RUNS]
# Builds the page (build/web), installs the browser driver (npm ci in
# tests/web) and runs bench/web/page_bench.js. RUNS (default 5) is the
# number of first-frame runs. Takes about a minute.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}

bash tools/setup.sh >&2
bash tools/build.sh web >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
node bench/web/page_bench.js "$runs" docs/performance.md
