#!/usr/bin/env bash
# Every figure of QUARTOK's speed and footprint on this machine, each beside
# references measured in the same run, printed as one Markdown table with
# the ratio and, where there is one, the goal.
#
#   bench/figures.sh BUILD_DIR
#
# BUILD_DIR is a RelWithDebInfo build configured with
# -DQUARTOK_BENCHMARKS=ON in which quartok and quartok_bench are built. The
# references are built here with cc: a
# program that writes one byte to its terminal and waits (bench/one_byte.c),
# QUARTOK's main menu drawn with ncurses (bench/ncurses_menu.c, needs
# libncurses-dev), and the spawner that runs every program in a fresh
# pseudo-terminal or with no terminal at all, with no shell in between
# (bench/spawn.c). Takes a few minutes and needs cc, jq and util-linux
# script (for the processor-time rows). Every program sees
# TERM=xterm-256color and the C locale, or a UTF-8 locale (C.UTF-8, which
# every glibc system has) where a row says so. KEEP_WORK=1 keeps the
# scratch directory (/tmp/quartok-figures-*) with every log. No test runs
# this.
set -euo pipefail
export LC_ALL=C  # a point in awk's numbers
export TERM=xterm-256color
utf8_locale=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)

[[ $# -eq 1 ]] || { echo "usage: bench/figures.sh BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
binary=$build/quartok
bench=$build/quartok_bench
for program in "$binary" "$bench"; do
  [[ -x $program ]] || { echo "$program is missing: build it first (cmake -S . -B $1 -DQUARTOK_BENCHMARKS=ON && cmake --build $1)" >&2; exit 1; }
done
for tool in cc script jq; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[[ $build_type == RelWithDebInfo ]] || echo "warning: $1 is a ${build_type:-unknown} build, not RelWithDebInfo" >&2
static_runtime=$(sed -n 's/^QUARTOK_STATIC_RUNTIME:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)

work=$(mktemp -d /tmp/quartok-figures-XXXXXX)
trap '[[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
# shellcheck source=bench/pty_session.sh
source "$here/pty_session.sh"
progress() { echo "figures: $*" >&2; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The lower quartile: for the timed runs, whose noise (the machine's other
# load) only ever adds.
quartile() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 3) / 4)] }'; }
# Microseconds, and processor nanoseconds, as milliseconds.
milliseconds() { awk -v n="$1" 'BEGIN { printf "%.2f ms", n / 1000 }'; }
cpu_milliseconds() { awk -v n="$1" 'BEGIN { printf "%.3f ms", n / 1e6 }'; }
kib() { awk -v k="$1" 'BEGIN { printf "%.2f MiB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "×%.2f", a / b }'; }
# "met" or "missed": whether the awk condition on a and b holds.
goal() { awk -v a="$1" -v b="${2:-0}" "BEGIN { print ($3) ? \"met\" : \"missed\" }"; }

# ---- The references and the spawner ----------------------------------------
progress "building the references"
mkdir -p "$work/bin"
cc -O2 -o "$work/bin/spawn" "$here/spawn.c"
cc -O2 -o "$work/bin/one_byte" "$here/one_byte.c"
cc -O2 -o "$work/bin/ncurses_menu" "$here/ncurses_menu.c" -lncurses ||
  { echo "the ncurses reference does not build: is libncurses-dev installed (scripts/install-deps.sh test)?" >&2; exit 1; }
spawn=$work/bin/spawn
one_byte=$work/bin/one_byte
ncurses_menu=$work/bin/ncurses_menu
# A field of the spawner's report lines.
column_of() { sed -n "s/.*\b$1=\([-0-9]*\).*/\1/p"; }

# ---- Google Benchmark ---------------------------------------------------------
progress "benchmarks (quartok_bench, median of 5 repetitions)"
filter='^(BM_FormatNumber|BM_SnprintfG|BM_ParseNumber|BM_Strtod|BM_RollHitDice|BM_StandardLibraryDice'
filter+='|BM_SaveBesideBareSystemCalls|BM_SaveCharacterFile|BM_LoadCharacterFile|BM_BareLoadBySystemCalls'
filter+='|BM_WriteCharacterFileToMemory|BM_ReadCharacterFileFromMemory|Frame[A-Za-z]*)(/|$)'
"$bench" --benchmark_filter="$filter" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.2 --benchmark_format=json --benchmark_out_format=json \
  --benchmark_out="$work/bench.json" >/dev/null 2>"$work/bench.err" || { cat "$work/bench.err" >&2; exit 1; }
library_build=$(jq -r '.context.library_build_type' "$work/bench.json")

# A field of a benchmark's median.
field() {
  jq -r --arg name "$1" --arg field "$2" \
    '.benchmarks[] | select(.run_name == $name and .aggregate_name == "median") | .[$field]' "$work/bench.json"
}
# A benchmark's median time per iteration in nanoseconds, wall clock (or cpu).
bench_ns() {
  jq -r --arg name "$1" --arg kind "${2:-real}_time" '
    .benchmarks[] | select(.run_name == $name and .aggregate_name == "median")
    | .[$kind] * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit])' "$work/bench.json"
}
# Nanoseconds in a fitting unit.
format_ns() {
  awk -v n="$1" 'BEGIN {
    if (n < 1e3) printf "%d ns", n; else if (n < 1e6) printf "%.1f µs", n / 1e3; else printf "%.1f ms", n / 1e6 }'
}
bench_time() { format_ns "$(bench_ns "$@")"; }
# "figure | reference | ratio" of a timed benchmark against another.
time_row() { echo "$(bench_time "$1") | $2: $(bench_time "$3") | $(ratio "$(bench_ns "$1")" "$(bench_ns "$3")")"; }
whole() { printf '%.0f' "$(field "$1" "$2")"; }

# ---- Whole runs without a terminal ---------------------------------------------
runs=200
progress "whole runs without a terminal, standard input a pipe holding 8x ($runs of each, in turn)"
mkdir -p "$work/run"
for ((i = 0; i < runs; i++)); do
  (cd "$work/run" &&
    echo "true $("$spawn" -s 8x -- /bin/true)" &&
    echo "quartok $("$spawn" -s 8x -- "$binary")" &&
    echo "ncurses $("$spawn" -s 8x -- "$ncurses_menu")")
done >"$work/whole-runs"
grep -q 'status=[^0]' "$work/whole-runs" && { echo "a whole run failed:" >&2; grep 'status=[^0]' "$work/whole-runs" | head -3 >&2; exit 1; }
whole_run() { awk -v what="$1" '$1 == what' "$work/whole-runs" | column_of wall_us | "${2:-quartile}"; }
run_true=$(whole_run true)
run_quartok=$(whole_run quartok)
run_ncurses=$(whole_run ncurses)
run_true_median=$(whole_run true median)
run_quartok_median=$(whole_run quartok median)

# ---- Start to first frame in a pseudo-terminal -----------------------------------
starts=40
progress "start to first frame in a 25 x 80 pseudo-terminal ($starts of each, in turn)"
for ((i = 0; i < starts; i++)); do
  (cd "$work/run" &&
    echo "one_byte $("$spawn" -p -K $'x\r' -- "$one_byte")" &&
    echo "quartok $("$spawn" -p -k 8 -K x -- "$binary")" &&
    echo "quartok_utf8 $(LC_ALL=$utf8_locale "$spawn" -p -k 8 -K x -- "$binary")" &&
    echo "ncurses $("$spawn" -p -K x -- "$ncurses_menu")")
done >"$work/starts"
grep -q 'status=[^0]' "$work/starts" && { echo "a start failed:" >&2; grep 'status=[^0]' "$work/starts" | head -3 >&2; exit 1; }
start_of() { awk -v what="$1" '$1 == what' "$work/starts" | column_of "${2:-first_output_us}" | "${3:-quartile}"; }
start_one_byte=$(start_of one_byte)
start_quartok=$(start_of quartok)
start_ncurses=$(start_of ncurses)
start_one_byte_median=$(start_of one_byte first_output_us median)
start_quartok_median=$(start_of quartok first_output_us median)
start_utf8=$(start_of quartok_utf8)
start_utf8_median=$(start_of quartok_utf8 first_output_us median)
first_frame_real=$(start_of quartok first_frame_bytes median)
# A loaded machine delays the terminal's delivery of every first byte by a
# scheduler slice (several ms), whatever the program: then the start row
# says nothing.
if ((start_one_byte > 3000)); then
  progress "warning: even the one-byte program took $(milliseconds "$start_one_byte") to its first byte: the machine is too busy for the start row"
fi
first_frame_ncurses=$(start_of ncurses first_frame_bytes median)

# ---- Processor time while waiting ---------------------------------------------
progress "processor time: 10 s at the main menu, then the level screen's pause (about 30 s)"
# At the main menu for 10 s, then 3 (the level screen), level 1 and Enter:
# with no class the warning stays for a 5000-step pause (2.5 s); the
# processor time is taken over 2 s inside it.
# The window's start and end, in seconds from about the session's start,
# go to cpu-pause-window for the check that nothing was drawn inside it.
seconds_since() { awk -v from="$1" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.3f", now - from }'; }
wait_and_pause() {
  local pid before began=$EPOCHREALTIME window
  pid=$(wait_for_pid)
  sleep 1
  before=$(cpu_nanoseconds "$pid")
  sleep 10
  echo $(($(cpu_nanoseconds "$pid") - before)) >"$work/cpu-menu"
  printf 3
  sleep 0.3
  printf 1
  sleep 0.2
  printf '\r'
  sleep 0.2
  window=$(seconds_since "$began")
  before=$(cpu_nanoseconds "$pid")
  sleep 2
  echo $(($(cpu_nanoseconds "$pid") - before)) >"$work/cpu-pause"
  echo "$window $(seconds_since "$began")" >"$work/cpu-pause-window"
  sleep 0.8
  printf 8
  sleep 0.3
  printf x
  sleep 0.3
}
run_in_pty wait "'$binary'" wait_and_pause
# (The renderer skips blanks with cursor moves, so one word is looked for.)
grep -q "SELECTING" "$work/wait.out" ||
  { echo "the level screen's warning never showed" >&2; exit 1; }
read -r window_start window_end <"$work/cpu-pause-window"
writes wait | awk -v from="$window_start" -v to="$window_end" '
  $1 >= from && $1 <= to { inside++ } $1 > to { after++ } END { exit !(inside == 0 && after > 0) }' ||
  { echo "the pause did not last over the measured window (a loaded machine?)" >&2; exit 1; }
# The reference: cat blocked reading the terminal, and sleep.
idle_reference() {
  local pid before
  pid=$(wait_for_pid)
  sleep 1
  before=$(cpu_nanoseconds "$pid")
  sleep "$1"
  echo $(($(cpu_nanoseconds "$pid") - before)) >"$work/$2"
  kill "$pid"
}
run_in_pty cat-wait cat idle_reference 10 cpu-cat || true
run_in_pty sleep-wait "sleep 60" idle_reference 2 cpu-sleep || true

# ---- Peak resident memory ------------------------------------------------------
progress "peak resident memory (VmHWM) of a whole session in a pseudo-terminal"
# Built by hand (strength 18/76), HALF-ELF RANGER, level 3, LONGSWORD and
# CHAIN MAIL; the sheet asks for the name; save, load it back, the sheet
# again, quit. All keys are typed at once after the first frame; VmHWM is
# read at the quit screen, before the last key. The references: the
# ncurses menu at its menu, the one-byte program waiting.
session_keys=$(printf '%b' "11" "118\r76\r" "212\r" "39\r" "415\r" "516\r" "68\r" "7" "2" "15" "23" "3" "33\r" \
  "4" "16" "22" "3" "5SIR LANCELOT\r\r" "71" "72SIR LANCELOT\r" "5\r" "8")
session_length=$((${#session_keys} + 1))
# Runs of the same program differ by up to 0.3 MiB (the address-space
# layout): the median of several.
memory_runs=9
mkdir -p "$work/session"
for ((i = 0; i < memory_runs; i++)); do
  rm -f "$work/session/SIR LANC.PLR"
  (cd "$work/session" && echo "quartok $("$spawn" -p -k "$session_keys" -K x -- "$binary")")
  [[ -s "$work/session/SIR LANC.PLR" ]] || { echo "the scripted session saved no file" >&2; exit 1; }
  rm -f "$work/session/SIR LANC.PLR"
  (cd "$work/session" && echo "quartok_utf8 $(LC_ALL=$utf8_locale "$spawn" -p -k "$session_keys" -K x -- "$binary")")
  echo "ncurses $("$spawn" -p -K x -- "$ncurses_menu")"
  echo "one_byte $("$spawn" -p -K $'x\r' -- "$one_byte")"
done >"$work/memory"
grep -q 'status=[^0]' "$work/memory" && { echo "a memory run failed" >&2; exit 1; }
peak_of() { awk -v what="$1" '$1 == what' "$work/memory" | column_of hwm_kib | median; }
peak_quartok=$(peak_of quartok)
peak_utf8=$(peak_of quartok_utf8)
peak_ncurses=$(peak_of ncurses)
peak_one_byte=$(peak_of one_byte)

# ---- Bytes of the real binary for the benchmark's session ---------------------
# The keys of FrameWholeSession: the character built by hand, the sheet
# (asking for the name), quit.
progress "bytes of the benchmark's session from the real binary"
whole_session_keys=$(printf '%b' "11" "118\r76\r" "212\r" "39\r" "415\r" "516\r" "68\r" "7" "2" "15" "23" "3" "33\r" \
  "4" "16" "22" "3" "5SIR LANCELOT\r\r" "5\r" "8x")
mkdir -p "$work/bytes"
session_real=$(cd "$work/bytes" && "$spawn" -p -k "$whole_session_keys" -- "$binary" | column_of total_bytes)

# ---- The table ------------------------------------------------------------------
first_bytes=$(whole FrameFirstMainMenu bytes)
first_least=$(whole FrameFirstMainMenu least)
session_bytes=$(whole FrameWholeSession bytes)
session_least=$(whole FrameWholeSession least)
own_bytes=$(whole FrameWholeSessionOwnEraseColor bytes)
save=$(field BM_SaveBesideBareSystemCalls save_us)
bare=$(field BM_SaveBesideBareSystemCalls bare_us)
frame_row() { echo "$(whole "$1" bytes) B | least $(whole "$1" least) B | $(ratio "$(whole "$1" bytes)" "$(whole "$1" least)")"; }
# shellcheck disable=SC2016  # backquotes are Markdown here
cat <<TABLE
| What | QUARTOK | Reference (same run) | Ratio | Goal |
|---|---|---|---|---|
| Start to the first main-menu frame in a 25 x 80 pseudo-terminal (spawned directly, C locale), lower quartile of $starts | $(milliseconds "$start_quartok") (median $(milliseconds "$start_quartok_median")) | one-byte C program: $(milliseconds "$start_one_byte") (median $(milliseconds "$start_one_byte_median")); ncurses menu: $(milliseconds "$start_ncurses") ($(ratio "$start_ncurses" "$start_one_byte")) | $(ratio "$start_quartok" "$start_one_byte") | at most ×1.3 and ahead of ncurses: $(goal "$start_quartok" "$start_one_byte" "a <= 1.3 * b && a < $start_ncurses") |
| The same in a UTF-8 locale ($utf8_locale) | $(milliseconds "$start_utf8") (median $(milliseconds "$start_utf8_median")) | QUARTOK in the C locale: $(milliseconds "$start_quartok"); one-byte C program: $(milliseconds "$start_one_byte") | $(ratio "$start_utf8" "$start_one_byte") | no slower than in the C locale: $(goal "$start_utf8" "$start_quartok" "a <= b") |
| Whole run \`printf '8x' \| quartok\`, no terminal, lower quartile of $runs | $(milliseconds "$run_quartok") (median $(milliseconds "$run_quartok_median")) | \`true\`: $(milliseconds "$run_true") (median $(milliseconds "$run_true_median")); ncurses menu: $(milliseconds "$run_ncurses") | $(ratio "$run_quartok" "$run_true") | at most ×1.5: $(goal "$run_quartok" "$run_true" "a <= 1.5 * b") |
| Peak resident memory (VmHWM), a whole session in a terminal ($session_length keys: build, sheet, save, load, sheet, quit; no printing; C locale) | $(kib "$peak_quartok") | ncurses menu at its menu: $(kib "$peak_ncurses"); one-byte C program: $(kib "$peak_one_byte") | $(ratio "$peak_quartok" "$peak_ncurses") | below ncurses and at most 2.5 MiB: $(goal "$peak_quartok" "$peak_ncurses" "a < b && a <= 2560") |
| The same in a UTF-8 locale ($utf8_locale) | $(kib "$peak_utf8") | QUARTOK in the C locale: $(kib "$peak_quartok"); ncurses menu: $(kib "$peak_ncurses") | $(ratio "$peak_utf8" "$peak_ncurses") | no more than in the C locale and below ncurses: $(goal "$peak_utf8" "$peak_quartok" "a <= b && a < $peak_ncurses") |
| Bytes to the terminal: the first main-menu frame (the real binary: $first_frame_real B) | $first_bytes B | least $first_least B; ncurses menu: $first_frame_ncurses B | $(ratio "$first_bytes" "$first_least") | at most 200 B: $(goal "$first_bytes" 0 "a <= 200") |
| Bytes to the terminal: a whole session ($(whole FrameWholeSession keys) keys, no save; the real binary: $session_real B) | $session_bytes B | least $session_least B | $(ratio "$session_bytes" "$session_least") | at most 5000 B: $(goal "$session_bytes" 0 "a <= 5000") |
| Bytes to the terminal: the same session where the terminal does not erase in the current background | $own_bytes B | least (erasing) $session_least B | $(ratio "$own_bytes" "$session_least") | |
| Bytes to the terminal: a key that changes nothing (9 at the main menu) | $(frame_row FrameKeyThatChangesNothing) | |
| Bytes to the terminal: one typed character (the level entry) | $(frame_row FrameOneTypedCharacter) | |
| Bytes to the terminal: the full character sheet over the main menu | $(frame_row FrameFullCharacterSheet) | |
| Processor time while waiting 10 s at the main menu | $(cpu_milliseconds "$(cat "$work/cpu-menu")") | \`cat\` waiting 10 s: $(cpu_milliseconds "$(cat "$work/cpu-cat")") | | |
| Processor time over 2 s of the level screen's 5000-step pause | $(cpu_milliseconds "$(cat "$work/cpu-pause")") | \`sleep\`, 2 s: $(cpu_milliseconds "$(cat "$work/cpu-sleep")") | | |
| \`formatNumber\` per call, a sheet's numbers (18, 76, 12 ...) | $(time_row BM_FormatNumber/forms:0 '`snprintf("%g")`' BM_SnprintfG/forms:0) | |
| \`formatNumber\` per call, every form (fractions, exponents, extremes) | $(time_row BM_FormatNumber/forms:1 '`snprintf("%g")`' BM_SnprintfG/forms:1) | |
| \`parseNumber\` per call ("12", "-3.25", "2.5E-3" ...) | $(time_row BM_ParseNumber '`strtod`' BM_Strtod) | |
| Rolling the most hit dice (16,777,215 d10, a level of 16,777,216 or more) | $(time_row BM_RollHitDice/16777215 'the same count from `std::minstd_rand`' BM_StandardLibraryDice/16777215) | |
| Saving a character file (real file layer: temporary file, fsync, rename), in turn with the bare system calls, median | $(format_ns "$(awk -v u="$save" 'BEGIN { print u * 1000 }')") | bare system calls, same steps: $(format_ns "$(awk -v u="$bare" 'BEGIN { print u * 1000 }')"); to memory: $(bench_time BM_WriteCharacterFileToMemory) | $(ratio "$save" "$bare") | |
| Loading a character file (real file layer) | $(time_row BM_LoadCharacterFile 'bare open, read, close' BM_BareLoadBySystemCalls) | |
TABLE
echo
echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)), load average $(cut -d' ' -f1-3 /proc/loadavg), $(df -T /tmp | awk 'NR == 2 { print $2 }') under /tmp; a ${build_type:-unknown} build, C++ runtime linked $([[ $static_runtime == ON ]] && echo in || echo shared)."
echo "Timed runs: each program in turn, so that the machine's other load hits all alike; the lower quartile, since that load only ever adds. Peak memory: the median of $memory_runs runs."
echo "Least bytes: the printable characters that differ plus the cursor positioning that reaches them, blank runs to the end of a row or of the screen counted as one erase (colours, cursor hiding and shape not counted)."
if [[ $library_build == debug ]]; then
  echo "The Google Benchmark library here is a debug build (Debian's libbenchmark): its own loop adds to the per-call times."
fi
