#!/usr/bin/env bash
# Time from main-menu choice 6 to the sheet landing in the spooler's file,
# against a private cupsd (as root; the system's own spooler is not touched).
# Measures the first sheet of a run (which also connects to the spooler) and
# a later sheet of the same run.
#
#   bench/print_sheet_bench.sh [path/to/quartok] [runs]
set -euo pipefail

binary=${1:-build/quartok}
runs=${2:-20}
[[ -x $binary ]] || { echo "no program at $binary (build it first)" >&2; exit 1; }
binary=$(realpath "$binary")
[[ $(id -u) -eq 0 ]] || { echo "a private cupsd needs root" >&2; exit 1; }
command -v cupsd >/dev/null || PATH=$PATH:/usr/sbin
command -v cupsd >/dev/null || { echo "cupsd is not installed (scripts/install-deps.sh test)" >&2; exit 1; }

D=$(mktemp -d /tmp/quartok-bench-XXXXXX)
daemon=
cleanup() {
  [[ -n $daemon ]] && kill -KILL "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null
  rm -rf "$D"
}
trap cleanup EXIT

mkdir -p "$D"/{spool,cache,state,tmp,log,home,work}
chown root:lp "$D/tmp"
chmod 1770 "$D/tmp"
cat >"$D/cups-files.conf" <<CONF
ServerRoot $D
RequestRoot $D/spool
CacheDir $D/cache
StateDir $D/state
TempDir $D/tmp
ErrorLog $D/log/error_log
AccessLog $D/log/access_log
PageLog $D/log/page_log
Printcap $D/printcap
FileDevice Yes
CONF
cat >"$D/cupsd.conf" <<CONF
Listen $D/cups.sock
Browsing No
MaxLogSize 0
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$D/passthru" <<'FILTER'
#!/bin/sh
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
FILTER
chmod 755 "$D/passthru"
cat >"$D/sheet.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SHEET.PPD"
*Manufacturer: "Test"
*Product: "(Sheet)"
*ModelName: "Sheet"
*ShortNickName: "Sheet"
*NickName: "Sheet"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "text/plain 0 $D/passthru"
*cupsFilter: "application/octet-stream 0 $D/passthru"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
PPD

export CUPS_SERVER=$D/cups.sock HOME=$D/home
unset LPDEST PRINTER
cupsd -f -c "$D/cupsd.conf" -s "$D/cups-files.conf" </dev/null >/dev/null 2>&1 &
daemon=$!
until lpstat -r >/dev/null 2>&1; do sleep 0.005; done
lpadmin -p sheet -E -v "file://$D/out.prn" -P "$D/sheet.ppd" 2>/dev/null
lpadmin -d sheet

now() { local t=${EPOCHREALTIME/./}; echo "$t"; }  # microseconds, no fork

# Writes key 6 and waits for the job file; prints the microseconds taken.
time_one_sheet() {
  rm -f "$D/out.prn"
  local start end
  start=$(now)
  printf 6 >&3
  until [[ -s $D/out.prn ]]; do :; done
  end=$(now)
  echo $((end - start))
}

first=()
later=()
for ((run = 1; run <= runs; run++)); do
  rm -f "$D/keys"
  mkfifo "$D/keys"
  (cd "$D/work" && exec "$binary" <"$D/keys" >"$D/stdout" 2>&1) &
  program=$!
  exec 3>"$D/keys"
  sleep 0.2  # let the main menu come up
  first+=("$(time_one_sheet)")
  printf '\r' >&3
  later+=("$(time_one_sheet)")
  printf '\r8x' >&3
  exec 3>&-
  wait "$program" || { echo "run $run: the program ended with status $?" >&2; cat "$D/stdout" >&2; exit 1; }
done

summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    printf "median %.1f ms, min %.1f ms, max %.1f ms over %d sheets\n",
      v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000, NR }'
}
echo "first sheet of a run (connects, starts the job): $(printf '%s\n' "${first[@]}" | summary)"
echo "later sheet of the same run:                     $(printf '%s\n' "${later[@]}" | summary)"
