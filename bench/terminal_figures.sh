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
ticks=$(getconf CLK_TCK)

# Runs the binary under script with a 25 x 80 terminal; the keys come from
# the feeder given as "$@", which runs with $pidfile set.
run_in_pty() {
  local name=$1
  shift
  local pidfile="$work/$name.pid"
  pidfile=$pidfile "$@" | script -q -E never --log-out "$work/$name.out" --log-timing "$work/$name.timing" \
    -c "stty rows 25 cols 80; echo \$\$ > '$pidfile'; exec '$binary'" >/dev/null
}

# The timing log holds "seconds-since-the-previous-output bytes" per write.
# Prints the start time of each write and its size.
writes() { awk '{ t += $1; printf "%.6f %d\n", t, $2 }' "$work/$1.timing"; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

wait_for_pid() {
  while [[ ! -s $pidfile ]]; do sleep 0.01; done
  cat "$pidfile"
}

# --- start to first frame -------------------------------------------------
quit_soon() { sleep 0.3; printf 8; sleep 0.1; printf x; sleep 0.2; }
starts=()
for i in 1 2 3 4 5; do
  run_in_pty "start$i" quit_soon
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
  before=$(cpu_ticks "$pid")
  sleep 5
  local after
  after=$(cpu_ticks "$pid")
  echo $((after - before)) > "$work/idle-ticks"
  printf 9       # at 6 s: chooses nothing, the screen stays as it is
  sleep 1
  printf 8       # at 7 s: the quit screen
  sleep 1
  printf x       # at 8 s: the end
  sleep 0.5
}
run_in_pty wait measure
first_frame=$(writes wait | awk '$1 < 5.5 { n += $2 } END { print n + 0 }')
first_writes=$(writes wait | awk '$1 < 5.5 { n++ } END { print n + 0 }')
redraw=$(writes wait | awk '$1 >= 5.5 && $1 < 6.8 { n += $2 } END { print n + 0 }')
idle_ticks=$(cat "$work/idle-ticks")

echo "start to first frame:           best ${best} ms, median ${median} ms (5 runs)"
echo "first main-menu frame:          ${first_frame} bytes in ${first_writes} write(s)"
echo "redraw that changes nothing:    ${redraw} bytes"
echo "CPU while waiting 5 s at menu:  $((idle_ticks * 1000 / ticks)) ms (${idle_ticks} ticks of 1/${ticks} s)"
