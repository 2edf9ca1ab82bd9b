#!/usr/bin/env bash
# Writes FILE.gz and FILE.br beside each FILE, for servers that send a
# precompressed copy to a browser that takes it. The gzip copies come from
# zopfli, which writes ordinary gzip files some 5 % smaller than gzip --best.
# Usage: compress.sh FILE...
set -euo pipefail
for file in "$@"; do
  zopfli --gzip -c "$file" > "$file.gz"
  brotli --best --keep --force "$file"
done
