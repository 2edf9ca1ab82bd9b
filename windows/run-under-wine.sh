#!/bin/bash
# Runs quartok.exe ($QUARTOK_EXE) under wine in the prefix $WINEPREFIX, as
# the tests start it in a tmux pane.
export WINEDEBUG=-all
exec wine "$QUARTOK_EXE"
