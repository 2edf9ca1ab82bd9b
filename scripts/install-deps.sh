#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing)
# needs and that this machine lacks. Needs root or sudo only when something
# is missing.
set -euo pipefail

packages=(cmake g++ make libcups2-dev libcups2)
if [[ "${1:-}" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux cups-daemon cups-client cups-ipp-utils
             clang libclang-rt-14-dev clang-tidy cppcheck valgrind strace locales libncurses-dev
             g++-mingw-w64-x86-64-posix wine wine64 libfaketime ghostscript)
fi
# "web" builds the web page; "web-test" also runs its tests in Chromium.
if [[ "${1:-}" == web || "${1:-}" == web-test ]]; then
  packages=(cmake make emscripten binaryen esbuild brotli zopfli console-setup-linux)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
  if [[ "${1:-}" == web-test ]]; then
    packages+=(chromium poppler-utils)
  fi
fi

# "deb" (and "test", which builds the package) adds what cpack needs to
# work out the Debian package's dependencies (dpkg-shlibdeps, file).
if [[ "${1:-}" == deb || "${1:-}" == test ]]; then
  packages+=(dpkg-dev file)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
