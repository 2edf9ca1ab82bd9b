#!/usr/bin/env bash
# Builds the web page with emscripten into DIR/site (default build-web,
# the web preset of CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
# Debian's em++ finds its JavaScript helpers (acorn and others) only here.
export NODE_PATH=/usr/share/nodejs
# emcmake tells its command line on every run: shown only on a failure.
# The preset compiles for size, with link-time optimisation: the page's
# bytes are most of its start on a slow network.
if ! log=$(emcmake cmake --preset web -B "$dir" 2>&1); then
  echo "$log" >&2
  exit 1
fi
cmake --build "$dir" -j"$(nproc)" >/dev/null
