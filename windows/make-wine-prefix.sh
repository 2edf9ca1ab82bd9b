#!/bin/bash
# Makes a fresh wine prefix at $1 for the tests and waits until wine has
# written all of it.
set -euo pipefail
rm -rf "$1"
export WINEPREFIX=$1 WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
wineserver -w
