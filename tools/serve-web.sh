#!/usr/bin/env bash
# Builds the web page and serves build/web/bin on 127.0.0.1 only, printing
# the address (port 8000, or the next free one; QUORRELIN_WEB_PORT picks
# another): each file with its type (application/wasm for the module), no
# folder listings, nothing outside that folder.
# With a display, it serves until Ctrl+C. With none, it opens the page in
# headless Chromium, saves a screenshot to out/quorrelin-web-screenshot.png,
# says so and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
port=${QUORRELIN_WEB_PORT:-8000}

echo "== installing what the page needs"
bash tools/setup.sh demo-web
bash tools/build.sh web

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec node tools/lib/web-demo.js "$port"
fi

echo "== no display here: taking a screenshot of the page in headless Chromium"
echo "== installing the browser driver (npm ci in tests/web)"
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
mkdir -p out
exec node tools/lib/web-demo.js "$port" "$repo/out/quorrelin-web-screenshot.png"
