#!/usr/bin/env bash
# The web page's code through its linters: ESLint over the page's
# JavaScript, its tools and its tests (web/eslint.config.js), and
# clang-tidy (.clang-tidy) over web/'s C++ as emscripten compiles it.
# Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web-test
scripts/install-deps.sh test

echo "== ESLint (web/)"
(cd web && npm ci --no-audit --no-fund --silent && npx eslint .)

echo "== clang-tidy (web/, emscripten)"
# emscripten's own compile flags, without the ones for its code generator.
export NODE_PATH=/usr/share/nodejs
read -r -a flags < <(em++ --cflags | sed 's/-mllvm [^ ]*//g')
# The tests of web/ are built and checked in the terminal build.
mapfile -t sources < <(git ls-files 'web/*.cpp' | grep -v '_test\.cpp$')
# bugprone-dynamic-static-initializers is meant for threads: it runs only
# without thread-safe statics, which emscripten turns off in a page that
# has one thread.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-tidy --quiet --checks=-bugprone-dynamic-static-initializers "${sources[@]}" -- \
     "${flags[@]}" -I"$PWD" -std=c++20 >"$log" 2>&1; then
  grep -E 'warning:|error:' "$log" | sort -u
  echo "clang-tidy found problems in web/"
  exit 1
fi
echo "web/ lint clean"
