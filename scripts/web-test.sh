#!/bin/sh
# Builds the browser build (scripts/web.sh --build-only) and plays it in Debian's Chromium,
# headless, in a phone's viewport (tests/web). Screenshots land in build/web-shots/.
set -eu
cd "$(dirname "$0")/.."
./scripts/web.sh --build-only
cd tests/web
# playwright-core only: it never downloads a browser; the tests use the system's chromium.
npm ci --no-audit --no-fund --loglevel=error
node --test --test-timeout=900000 --test-concurrency=1 game.test.mjs
