#!/usr/bin/env bash
# Replaces one script's section of FIGURES.md, the lines between
# "<!-- NAME writes from here -->" and "<!-- NAME writes up to here -->",
# with standard input.
#   bench/write-figures-section.sh NAME < TEXT
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: bench/write-figures-section.sh NAME < TEXT" >&2; exit 2; }
figures=$(cd "$(dirname "$0")/.." && pwd)/FIGURES.md
begin="<!-- $1 writes from here -->"
end="<!-- $1 writes up to here -->"
if ! grep -qxF "$begin" "$figures" || ! grep -qxF "$end" "$figures"; then
  echo "$figures has no section of $1" >&2
  exit 1
fi
text=$(mktemp)
trap 'rm -f "$text" "$text.new"' EXIT
cat > "$text"
awk -v begin="$begin" -v end="$end" -v text="$text" '
  $0 == begin { print; while ((getline line < text) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping' "$figures" > "$text.new"
cat "$text.new" > "$figures"
echo "figures: $1's section of FIGURES.md written" >&2
