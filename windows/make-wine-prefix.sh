#!/bin/bash
# Makes a fresh wine prefix at $1 for the tests, waits until wine has
# written all of it, and copies it to $1-printing: wine takes the machine's
# printers into a prefix once a session of its server, so the printing test
# has a prefix of its own, whose server starts with the private spooler.
set -euo pipefail
rm -rf "$1" "$1-printing"
export WINEPREFIX=$1 WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
wineserver -w
cp -a "$1" "$1-printing"
