#!/usr/bin/env bash
# Figures of the real binary in a pseudo-terminal (util-linux script):
#   - time from start to the first frame (the main menu), best and median of
#     5 runs, counted from the start of the session: a shell that sets the
#     terminal size and execs the binary;
#   - bytes written for the first main-menu frame, and for a redraw that
#     changes nothing (the key 9 at the main menu: 0 expected);
#   - processor time used while waiting 5 s at the main menu (0 ms expected).
# Usage: bench/terminal_figures.sh [path/to/quartok]
set -euo pipefail
binary=$(realpath "${1:-build/quartok}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/pty_session.sh
source "$(dirname "$0")/pty_session.sh"

# --- start to first frame -------------------------------------------------
quit_soon() { sleep 0.3; printf 8; sleep 0.1; printf x; sleep 0.2; }
starts=()
for i in 1 2 3 4 5; do
  run_in_pty "start$i" "'$binary'" quit_soon
  starts+=("$(writes "start$i" | awk 'NR == 1 { printf "%.1f", $1 * 1000 }')")
done
sorted=$(printf '%s\n' "${starts[@]}" | sort -n)
best=$(echo "$sorted" | head -1)
median=$(echo "$sorted" | sed -n 3p)

# --- frame sizes and processor time while waiting -------------------------
measure() {
  local pid
  pid=$(wait_for_pid)
  sleep 1
  local before
  before=$(cpu_nanoseconds "$pid")
  sleep 5
  local after
  after=$(cpu_nanoseconds "$pid")
  echo $((after - before)) > "$work/idle-nanoseconds"
  printf 9       # at 6 s: chooses nothing, the screen stays as it is
  sleep 1
  printf 8       # at 7 s: the quit screen
  sleep 1
  printf x       # at 8 s: the end
  sleep 0.5
}
run_in_pty wait "'$binary'" measure
first_frame=$(writes wait | awk '$1 < 5.5 { n += $2 } END { print n + 0 }')
first_writes=$(writes wait | awk '$1 < 5.5 { n++ } END { print n + 0 }')
redraw=$(writes wait | awk '$1 >= 5.5 && $1 < 6.8 { n += $2 } END { print n + 0 }')
idle=$(cat "$work/idle-nanoseconds")

echo "start to first frame:           best ${best} ms, median ${median} ms (5 runs)"
echo "first main-menu frame:          ${first_frame} bytes in ${first_writes} write(s)"
echo "redraw that changes nothing:    ${redraw} bytes"
echo "CPU while waiting 5 s at menu:  $(awk -v n="$idle" 'BEGIN { printf "%.3f", n / 1e6 }') ms"
