#!/usr/bin/env bash
# Serves a built site on localhost with sirv: the precompressed copies
# (.br, .gz) to browsers that take them, an ETag on every file and
# "Cache-Control: public,max-age=0,must-revalidate", so that the browser
# asks again each time (the names carry no version) and a new build, the
# service worker first, is seen at once. sirv serves only the files it
# found in the folder when it started, and nothing outside it.
# Usage: serve-site.sh SITE_DIR [PORT]   (PORT 0: any free port; it prints
# the address it listens on)
set -euo pipefail
sirv=$(dirname "$0")/../node_modules/.bin/sirv
exec "$sirv" "$1" --host 127.0.0.1 --port "${2:-8000}" --etag --maxage 0 --gzip --brotli --no-logs --no-clear
