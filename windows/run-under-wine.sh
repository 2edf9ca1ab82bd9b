#!/bin/bash
# Runs quartok.exe ($QUARTOK_EXE) under wine in the prefix $WINEPREFIX, as
# the tests start it in a tmux pane; with $CONSOLE_CODE_PAGE set, in a
# console switched to that code page first (wine's starts in 437). Wine
# leaves the terminal's interrupt character on, and the terminal then
# throws away the keys wine has not read yet when Ctrl+C comes; with
# $KEEP_KEYS_AT_INTERRUPT set, the terminal keeps them (stty noflsh) for
# the run.
export WINEDEBUG=-all
command=(wine "$QUARTOK_EXE")
if [[ -n ${CONSOLE_CODE_PAGE:-} ]]; then
  command=(wine cmd /c "chcp $CONSOLE_CODE_PAGE >nul & Z:${QUARTOK_EXE//\//\\}")
fi
if [[ -z ${KEEP_KEYS_AT_INTERRUPT:-} ]]; then exec "${command[@]}"; fi
stty noflsh
"${command[@]}"
status=$?
stty -noflsh
exit $status
