#!/usr/bin/env bash
# Checks that the layers point one way, by the layer table of the README
# (Development): each library's sources sit in its own folders, it links
# only the libraries it stands on, and its code includes only headers of its
# own folders and of the libraries below it (directly or through them). A
# layer whose "Never" column names system headers includes none, and no
# program code includes the test doubles of testing/. Every folder of
# program code belongs to one layer, and no two modules (a header and its
# source) include each other, directly or around a loop.
# usage: scripts/check-layers.sh [SOURCE_DIR]   (exits 1 on a broken rule)
set -euo pipefail
shopt -s nullglob
root=${1:-$(dirname "$0")/..}
cd "$root"

failures=0
refuse() {
  echo "layers: $*" >&2
  failures=$((failures + 1))
}

contains() {  # contains "list" word
  [[ " $1 " == *" $2 "* ]]
}

# The names in backquotes of one cell of the table, trailing slashes dropped.
quoted() {
  grep -o '`[^`]*`' <<< "$1" | tr -d '`' | sed 's|/$||' | tr '\n' ' ' || true
}

# The rows of the table: | `library` | `folder/` ... | holds | `library` ... | never |
declare -A folders links system sees
while IFS='|' read -r _ library own _ over never _; do
  target=$(quoted "$library" | xargs)
  [[ $target == quartok* ]] || continue
  folders[$target]=$(quoted "$own" | xargs)
  links[$target]=$(quoted "$over" | xargs)
  system[$target]=yes
  [[ $never == *"system header"* ]] && system[$target]=no
done < <(grep -E '^\| *`quartok' README.md || true)
((${#folders[@]} > 0)) || { echo "layers: no layer table in README.md" >&2; exit 1; }

# Folders that hold only tests, benchmarks, fuzz targets or test doubles.
test_folders='testing e2e system bench fuzz'
for folder in */; do
  folder=${folder%/}
  files=("$folder"/*.cpp "$folder"/*.h "$folder"/*.c)
  ((${#files[@]} > 0)) || continue
  contains "$test_folders" "$folder" && continue
  owned=no
  for target in "${!folders[@]}"; do
    contains "${folders[$target]}" "$folder" && owned=yes
  done
  [[ $owned == yes ]] || refuse "$folder/ holds code of no layer; add it to the README's layer table"
done

# The folders a target's code may include: its own and, through every
# target it may link, theirs.
reach() {
  local target=$1 below
  echo "${folders[$target]}"
  for below in ${links[$target]}; do reach "$below"; done
}
for target in "${!folders[@]}"; do
  sees[$target]=$(reach "$target" | tr ' ' '\n' | sort -u | xargs)
done

# Each add_library, add_executable and target_link_libraries of the
# CMakeLists files as one line: the command, the target, its arguments, with
# the sources' paths made relative to the top folder.
cmake_commands() {
  local file prefix
  for file in CMakeLists.txt */CMakeLists.txt; do
    [[ -f $file ]] || continue
    prefix=$(dirname "$file")
    awk -v prefix="$prefix" '
      { sub(/#.*/, "") }
      !open && match($0, /(add_library|add_executable|target_link_libraries)\(/) {
        open = 1; text = substr($0, RSTART)
        if (index(text, ")")) { open = 0; emit(text) }
        next
      }
      open { text = text " " $0; if (index($0, ")")) { open = 0; emit(text) } }
      function emit(command,   words, n, i, line) {
        sub(/\).*/, "", command); sub(/\(/, " ", command)
        n = split(command, words, /[ \t]+/)
        line = words[1] " " words[2]
        for (i = 3; i <= n; i++) {
          if (words[i] == "") continue
          if (words[1] != "target_link_libraries" && words[i] ~ /\.(cpp|c)$/ && prefix != ".") words[i] = prefix "/" words[i]
          line = line " " words[i]
        }
        print line
      }' "$file"
  done
}

while read -r command target arguments; do
  [[ -n ${folders[$target]+set} ]] || continue
  for word in $arguments; do
    case $command in
      add_library | add_executable)
        [[ $word == *.cpp || $word == *.c ]] || continue
        contains "${folders[$target]}" "${word%%/*}" ||
          refuse "$target builds $word, which is not in its folders (${folders[$target]})"
        ;;
      target_link_libraries)
        [[ $word == quartok* ]] || continue
        contains "${links[$target]}" "$word" ||
          refuse "$target links $word; it may link only: ${links[$target]:-nothing of ours}"
        ;;
    esac
  done
done < <(cmake_commands)

# The #include lines of every source file in a target's folders. Tests
# beside the code may also use the test doubles and GoogleTest.
edges=()
include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(.*)$'
for target in "${!folders[@]}"; do
  files=()
  for folder in ${folders[$target]}; do
    [[ -d $folder ]] && files+=("$folder"/*.cpp "$folder"/*.h "$folder"/*.c)
  done
  ((${#files[@]} > 0)) || continue
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    number=${rest%%:*}
    [[ ${rest#*:} =~ $include_pattern ]] || continue
    header=${BASH_REMATCH[1]%%[[:space:]]}
    test=no
    [[ $file == *_test.cpp ]] && test=yes
    case $header in
      \"*/*\")
        included=${header#\"}
        [[ $test == no && ${included%.*} != "${file%.*}" ]] && edges+=("${file%.*} ${included%.*}")
        included=${included%%/*}
        [[ $included == testing && $test == yes ]] && continue
        contains "${sees[$target]}" "$included" ||
          refuse "$file:$number includes $header; $target sees only: ${sees[$target]}"
        ;;
      \<*\>)
        [[ ${system[$target]} == yes ]] && continue
        name=${header#<}
        name=${name%>}
        [[ $test == yes && ($name == gtest/* || $name == gmock/*) ]] && continue
        # The standard library's headers have no extension and no folder.
        [[ $name == *.* || $name == */* ]] &&
          refuse "$file:$number includes the system header $header; $target talks to no system"
        ;;
      *)
        refuse "$file:$number includes $header; name headers by their folder (\"folder/name.h\")"
        ;;
    esac
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "${files[@]}" 2>/dev/null || true)
done

# A module (a header and its source) that includes, directly or around a
# loop, a module that includes it: each belongs below the other.
if ((${#edges[@]} > 0)) && ! loops=$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null); then
  # tsort names the modules of each loop it breaks; the first loop is told.
  refuse "modules include each other in a loop: $(awk '/input contains a loop/ { if (n++) exit; next } { sub(/^tsort: /, ""); print }' <<< "$loops" | sort | xargs)"
fi

if ((failures > 0)); then
  echo "layers: $failures broken rule(s)" >&2
  exit 1
fi
echo "layers: every include and link points down"
