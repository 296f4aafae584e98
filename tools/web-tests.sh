#!/usr/bin/env bash
# The web page's tests: builds the page (build/web/bin), installs the test
# driver (puppeteer-core, which downloads no browser) with npm ci in
# tests/web, and runs tests/web/*.test.js against the page in headless
# Chromium, served on 127.0.0.1. Exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in node npm; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "the web tests need $tool (Node.js 18 or later)" >&2; exit 1; }
done

bash tools/build.sh web
echo "== installing the test driver (npm ci in tests/web)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
echo "== web tests, in headless Chromium"
cd tests/web
exec node --test
