#!/usr/bin/env bash
# Serves a built site on localhost (serve-site.mjs, sirv behind a guard).
# Usage: serve-site.sh SITE_DIR [PORT]   (PORT 0: any free port; it prints
# the address it listens on)
set -euo pipefail
exec node "$(dirname "$0")/serve-site.mjs" "$1" "${2:-8000}"
