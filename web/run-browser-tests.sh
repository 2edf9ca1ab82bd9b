#!/usr/bin/env bash
# Builds the web page and runs its tests in headless Chromium, installing
# what they need (emscripten, Chromium, the npm packages of web/).
# TERMINAL_BINARY: the terminal program for the tests of shared files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web-test
scripts/build-web.sh build-web
(cd web && npm ci --no-audit --no-fund --silent)
export QUARTOK_SITE=$PWD/build-web/site
export QUARTOK_BINARY=${TERMINAL_BINARY:-}
cd web
exec node --test --test-concurrency=1 tests/
