#!/usr/bin/env bash
# Every figure of QUARTOK's speed and footprint on this machine, each beside
# a reference measured in the same run, printed as one Markdown table.
#
#   bench/figures.sh BUILD_DIR
#
# BUILD_DIR is a configured RelWithDebInfo build in which quartok and
# quartok_bench are built; nothing is built here. Takes about a minute and
# a half and needs util-linux script, GNU time (/usr/bin/time) and jq. Runs
# of the program without a terminal go through setsid, so that it never
# draws on the terminal this script runs in. KEEP_WORK=1 keeps the scratch
# directory (/tmp/quartok-figures-*) with every log. No test runs this.
set -euo pipefail
export LC_ALL=C  # a point in $EPOCHREALTIME and in awk's numbers

here=$(cd "$(dirname "$0")" && pwd)

# ---- Whole runs without a terminal (run through setsid by the main part) --
# Prints "what microseconds" for every run: `true`, `printf '8x' | cat` and
# `printf '8x' | quartok`, taken in turn so that drift hits all three alike.
if [[ ${1:-} == --whole-runs ]]; then
  binary=$2
  runs=$3
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    /bin/true
    end=$EPOCHREALTIME
    echo "true $((${end/./} - ${start/./}))"
    start=$EPOCHREALTIME
    printf '8x' | cat >/dev/null
    end=$EPOCHREALTIME
    echo "cat $((${end/./} - ${start/./}))"
    start=$EPOCHREALTIME
    printf '8x' | "$binary" >/dev/null
    end=$EPOCHREALTIME
    echo "quartok $((${end/./} - ${start/./}))"
  done
  exit 0
fi

[[ $# -eq 1 ]] || { echo "usage: bench/figures.sh BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
binary=$build/quartok
bench=$build/quartok_bench
for program in "$binary" "$bench"; do
  [[ -x $program ]] || { echo "$program is missing: build it first (cmake --build $1)" >&2; exit 1; }
done
for tool in script setsid jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[[ $build_type == RelWithDebInfo ]] || echo "warning: $1 is a ${build_type:-unknown} build, not RelWithDebInfo" >&2

work=$(mktemp -d /tmp/quartok-figures-XXXXXX)
trap '[[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"' EXIT
# shellcheck source=bench/pty_session.sh
source "$here/pty_session.sh"
progress() { echo "figures: $*" >&2; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Microseconds, and processor nanoseconds, as milliseconds.
milliseconds() { awk -v n="$1" 'BEGIN { printf "%.1f ms", n / 1000 }'; }
cpu_milliseconds() { awk -v n="$1" 'BEGIN { printf "%.3f ms", n / 1e6 }'; }

# ---- Google Benchmark ---------------------------------------------------------
progress "benchmarks (quartok_bench, median of 5 repetitions)"
filter='^(BM_FormatNumber|BM_SnprintfG|BM_ParseNumber|BM_Strtod|BM_RollHitDice|BM_StandardLibraryDice'
filter+='|BM_SaveCharacterFile|BM_LoadCharacterFile|BM_BareSaveBySystemCalls|BM_BareLoadBySystemCalls'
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
# A benchmark's median time per iteration, wall clock (or cpu), in a fitting unit.
bench_time() {
  local kind=${2:-real}
  jq -r --arg name "$1" --arg kind "${kind}_time" '
    .benchmarks[] | select(.run_name == $name and .aggregate_name == "median")
    | (.[$kind] * ({"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[.time_unit])) as $ns
    | if $ns < 1e3 then "\($ns | floor) ns"
      elif $ns < 1e6 then "\($ns / 1e2 | round / 10) µs"
      else "\($ns / 1e5 | round / 10) ms" end' "$work/bench.json"
}
# "bytes (ratio) | least": the figure and reference cells of a frame count;
# a second argument is added to the figure.
frame_figure() {
  local bytes least ratio extra=${2:+ $2}
  bytes=$(field "$1" bytes)
  least=$(field "$1" least)
  ratio=$(field "$1" ratio)
  if [[ $least == 0 ]]; then
    echo "${bytes%.*} B$extra | least ${least%.*} B"
  else
    echo "${bytes%.*} B (×$(awk -v r="$ratio" 'BEGIN { printf "%.2f", r }'))$extra | least ${least%.*} B"
  fi
}

# ---- Whole runs -----------------------------------------------------------------
runs=100
progress "whole runs without a terminal ($runs of each)"
mkdir -p "$work/run"
(cd "$work/run" && printf '8x' | setsid -w "$binary" >/dev/null) || { echo "printf '8x' | quartok failed" >&2; exit 1; }
(cd "$work/run" && setsid -w bash "$here/figures.sh" --whole-runs "$binary" "$runs") >"$work/whole-runs"
whole_run() { awk -v what="$1" '$1 == what { print $2 }' "$work/whole-runs" | median; }
run_true=$(whole_run true)
run_cat=$(whole_run cat)
run_quartok=$(whole_run quartok)

# ---- Start to first frame in a terminal --------------------------------------
starts=10
progress "start to first frame in a 25 x 80 terminal ($starts runs of each)"
quit_soon() { sleep 0.3; printf 8; sleep 0.1; printf x; sleep 0.2; }
no_keys() { sleep 0.2; }
first_write_microseconds() { writes "$1" | awk 'NR == 1 { printf "%d\n", $1 * 1e6 }'; }
for ((i = 1; i <= starts; i++)); do
  run_in_pty "start$i" "'$binary'" quit_soon
  first_write_microseconds "start$i" >>"$work/starts-quartok"
  run_in_pty "printf$i" "/usr/bin/printf x" no_keys
  first_write_microseconds "printf$i" >>"$work/starts-printf"
done
start_quartok=$(median <"$work/starts-quartok")
start_printf=$(median <"$work/starts-printf")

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
first_frame_real=$(writes wait | awk '$1 < 10.5 { n += $2 } END { print n + 0 }')

# ---- Maximum resident memory of a whole session ------------------------------
progress "maximum resident memory of a whole session"
# Built by hand (strength 18/76), HALF-ELF RANGER, level 3, LONGSWORD and
# CHAIN MAIL; the sheet asks for the name; save, load it back, the sheet
# again, quit. The keys come from a file, the screen is the terminal.
printf '%b' "11" "118\r76\r" "212\r" "39\r" "415\r" "516\r" "68\r" "7" "2" "15" "23" "3" "33\r" \
  "4" "16" "22" "3" "5SIR LANCELOT\r\r" "71" "72SIR LANCELOT\r" "5\r" "8x" >"$work/session.keys"
session_keys=$(wc -c <"$work/session.keys")
printf '8x' >"$work/quit.keys"
mkdir -p "$work/session"
rss() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$1.time"; }
timed_in_pty() { run_in_pty "$1" "/usr/bin/time -v -o '$work/$1.time' $2" no_keys; }
(cd "$work/session" && timed_in_pty rss-quartok "'$binary' <'$work/session.keys'")
if ! grep -q "Exit status: 0" "$work/rss-quartok.time" || [[ ! -s "$work/session/SIR LANC.PLR" ]]; then
  echo "the scripted session did not end as expected" >&2
  cat "$work/rss-quartok.time" >&2
  exit 1
fi
(cd "$work/session" && timed_in_pty rss-quit "'$binary' <'$work/quit.keys'")
timed_in_pty rss-true /bin/true
timed_in_pty rss-cat "cat '$work/session.keys'"
kib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

# ---- The table ------------------------------------------------------------------
cat <<TABLE
| What | Figure | Reference (same run) |
|---|---|---|
| Start to first frame (the main menu) in a 25 x 80 terminal, median of $starts | $(milliseconds "$start_quartok") | \`printf x\` to its first byte: $(milliseconds "$start_printf") |
| Whole run \`printf '8x' \| quartok\`, no terminal, median of $runs | $(milliseconds "$run_quartok") | \`true\`: $(milliseconds "$run_true"); \`printf '8x' \| cat\`: $(milliseconds "$run_cat") |
| Maximum resident memory, a whole session in a terminal ($session_keys keys: build, sheet, save, load, sheet, quit) | $(kib "$(rss rss-quartok)") | start and quit (8x): $(kib "$(rss rss-quit)"); \`true\`: $(kib "$(rss rss-true)"); \`cat\` of the keys: $(kib "$(rss rss-cat)") |
| Processor time while waiting 10 s at the main menu | $(cpu_milliseconds "$(cat "$work/cpu-menu")") | \`cat\` waiting 10 s: $(cpu_milliseconds "$(cat "$work/cpu-cat")") |
| Processor time over 2 s of the level screen's 5000-step pause | $(cpu_milliseconds "$(cat "$work/cpu-pause")") | \`sleep\`, 2 s: $(cpu_milliseconds "$(cat "$work/cpu-sleep")") |
| Bytes to the terminal: the first main-menu frame | $(frame_figure FrameFirstMainMenu "(the real binary in a terminal: $first_frame_real B)") |
| Bytes to the terminal: a key that changes nothing (9 at the main menu) | $(frame_figure FrameKeyThatChangesNothing) |
| Bytes to the terminal: one typed character (the level entry) | $(frame_figure FrameOneTypedCharacter) |
| Bytes to the terminal: the full character sheet over the main menu | $(frame_figure FrameFullCharacterSheet) |
| Bytes to the terminal: a whole session ($(field FrameWholeSession keys | cut -d. -f1) keys, no save) | $(frame_figure FrameWholeSession) |
| \`formatNumber\` per call, a sheet's numbers (18, 76, 12 ...) | $(bench_time BM_FormatNumber/forms:0) | \`snprintf("%g")\`: $(bench_time BM_SnprintfG/forms:0) |
| \`formatNumber\` per call, every form (fractions, exponents, extremes) | $(bench_time BM_FormatNumber/forms:1) | \`snprintf("%g")\`: $(bench_time BM_SnprintfG/forms:1) |
| \`parseNumber\` per call ("12", "-3.25", "2.5E-3" ...) | $(bench_time BM_ParseNumber) | \`strtod\`: $(bench_time BM_Strtod) |
| Rolling the most hit dice (16,777,215 d10, a level of 16,777,216 or more) | $(bench_time BM_RollHitDice/16777215) | the same count from \`std::minstd_rand\`: $(bench_time BM_StandardLibraryDice/16777215) |
| Saving a character file (real file layer, temporary file, fsync, rename) | $(bench_time BM_SaveCharacterFile) (processor $(bench_time BM_SaveCharacterFile cpu)) | bare system calls, same steps: $(bench_time BM_BareSaveBySystemCalls); to memory: $(bench_time BM_WriteCharacterFileToMemory) |
| Loading a character file (real file layer) | $(bench_time BM_LoadCharacterFile) | bare open, read, close: $(bench_time BM_BareLoadBySystemCalls); from memory: $(bench_time BM_ReadCharacterFileFromMemory) |
TABLE
echo
echo "Measured $(date +%Y-%m-%d) on $(nproc) cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)), load average $(cut -d' ' -f1-3 /proc/loadavg), $(df -T /tmp | awk 'NR == 2 { print $2 }') under /tmp; a ${build_type:-unknown} build."
echo "Least bytes: the printable characters that differ plus the cursor positioning that reaches them (colours, cursor hiding and shape not counted); ×: bytes sent / least."
if [[ $library_build == debug ]]; then
  echo "The Google Benchmark library here is a debug build (Debian's libbenchmark): its own loop adds to the per-call times."
fi
