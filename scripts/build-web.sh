#!/usr/bin/env bash
# Builds the web page with emscripten into DIR/site (default build-web).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
# Debian's em++ finds its JavaScript helpers (acorn and others) only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUARTOK_WERROR=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" >/dev/null
