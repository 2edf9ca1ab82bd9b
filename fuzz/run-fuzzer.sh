#!/usr/bin/env bash
# Runs one fuzz target for a while on a scratch copy of its seed corpus.
# usage: run-fuzzer.sh TARGET SEED_DIR SECONDS
set -euo pipefail
target=$1 seeds=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec_dir=$(dirname "$target")
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$exec_dir/" "$work" "$seeds"
