# shellcheck shell=bash disable=SC2154  # $work is set by the script that sources this
# Running a program in a pseudo-terminal for figures (util-linux script).
# Sourced by the figure scripts, which set $work to a scratch directory.
#
#   run_in_pty NAME COMMAND FEEDER [ARGUMENTS...]
#       Runs the shell command line COMMAND (exec'd, so its pid is the
#       session's) in a 25 x 80 terminal. Its keys are what FEEDER writes
#       to its standard output; FEEDER runs with $pidfile set, where the
#       program's pid appears (wait_for_pid reads it). Leaves the bytes the
#       program wrote in $work/NAME.out and their timing in $work/NAME.timing.
#   writes NAME
#       One line per write of the program: its start in seconds since the
#       session began, and its size in bytes.
#   cpu_nanoseconds PID
#       The processor time the process has used so far.

run_in_pty() {
  local name=$1 command=$2
  shift 2
  local pidfile="$work/$name.pid"
  rm -f "$pidfile"
  pidfile=$pidfile "$@" | script -q -E never --log-out "$work/$name.out" --log-timing "$work/$name.timing" \
    -c "stty rows 25 cols 80; echo \$\$ > '$pidfile'; exec $command" >/dev/null
}

# The timing log holds "seconds-since-the-previous-output bytes" per write.
writes() { awk '{ t += $1; printf "%.6f %d\n", t, $2 }' "$work/$1.timing"; }

wait_for_pid() {
  while [[ ! -s $pidfile ]]; do sleep 0.01; done
  cat "$pidfile"
}

# schedstat counts nanoseconds on the processor; stat (user + system
# ticks) is the coarser fallback.
cpu_nanoseconds() {
  if [[ -r /proc/$1/schedstat ]]; then
    awk '{ print $1 }' "/proc/$1/schedstat"
  else
    awk -v tick="$(getconf CLK_TCK)" '{ printf "%d\n", ($14 + $15) * 1e9 / tick }' "/proc/$1/stat"
  fi
}
