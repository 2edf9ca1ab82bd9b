#!/usr/bin/env bash
# Builds the web page with emscripten into DIR/site (default build-web).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
# Debian's em++ finds its JavaScript helpers (acorn and others) only here.
export NODE_PATH=/usr/share/nodejs
# emcmake tells its command line on every run: shown only on a failure.
# Compiled for size, with link-time optimisation: the page's bytes are
# most of its start on a slow network.
if ! log=$(emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_CXX_FLAGS=-flto \
             -DCMAKE_EXE_LINKER_FLAGS=-flto -DQUARTOK_WERROR=ON 2>&1); then
  echo "$log" >&2
  exit 1
fi
cmake --build "$dir" -j"$(nproc)" >/dev/null
