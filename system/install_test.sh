#!/usr/bin/env bash
# cmake --install into a fresh prefix gives a program that runs and its
# manual page.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
printf "8x" | "$prefix/bin/quartok" >/dev/null
page="$prefix/share/man/man6/quartok.6"
[[ -f $page ]] || { echo "no manual page at $page"; exit 1; }
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'EXIT STATUS' || { echo "the manual page does not render"; exit 1; }
fi
echo "installed program and manual page work"
