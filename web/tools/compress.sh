#!/usr/bin/env bash
# Writes FILE.gz and FILE.br beside each FILE, for servers that send a
# precompressed copy to a browser that takes it.
# Usage: compress.sh FILE...
set -euo pipefail
for file in "$@"; do
  gzip --best --no-name --keep --force "$file"
  brotli --best --keep --force "$file"
done
