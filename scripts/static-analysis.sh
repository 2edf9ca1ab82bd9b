#!/usr/bin/env bash
# clang-tidy (bugprone, performance, clang-analyzer; see .clang-tidy) and
# cppcheck over every source file of the tree, using the compile commands
# of a configured build directory. Exits non-zero on any finding.
# usage: scripts/static-analysis.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-check}

echo "== clang-tidy"
# web/ is compiled by emscripten, in the web page's build, and checked by
# scripts/lint-web.sh.
# windows/ is built by mingw-w64 only (with its warnings as errors); the
# Windows edition's pure tables (windows_tables/) are built here and
# checked.
mapfile -t sources < <(git ls-files '*.cpp' | grep -v -e '^fuzz/' -e '^web/' -e '^windows/')
# Of web/, the browser's key table is built here too (for its tests).
mapfile -t -O "${#sources[@]}" sources < <(git ls-files 'web/browser_keys*.cpp')
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${sources[@]/#/$PWD/}" > "$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "clang-tidy found problems (full log: $build/clang-tidy.log)"
  exit 1
}

# The fuzz targets are built by clang only; their compile commands live in
# the fuzz build.
if [[ -f build-fuzz/compile_commands.json ]]; then
  mapfile -t fuzz_sources < <(git ls-files 'fuzz/*.cpp')
  run-clang-tidy -quiet -p build-fuzz -j "$(nproc)" "${fuzz_sources[@]/#/$PWD/}" > "$build/clang-tidy-fuzz.log" 2>&1 || {
    grep -E 'warning:|error:' "$build/clang-tidy-fuzz.log" | sort -u
    echo "clang-tidy found problems in the fuzz targets (full log: $build/clang-tidy-fuzz.log)"
    exit 1
  }
fi

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" --library=googletest \
  --enable=warning,performance,portability --inline-suppr --error-exitcode=1 --quiet \
  -i"$PWD/$build" -i"$PWD/build" 2>&1
echo "static analysis clean"
