#!/usr/bin/env bash
# Checks that the layers point one way, by the layer table that
# cmake/layers.cmake declares (read through cmake -P, without configuring a
# build): each layer's sources sit in its own folders and every source of a
# layer folder is built by its layer, the CMake files link a layer only to
# the layers it declares, and its code includes only headers of its own
# folders and of the layers below it (directly or through them), and of the
# system only the headers its SYSTEM_HEADERS name. No program code includes
# the test doubles of testing/, every folder of program code belongs to one
# layer, no two modules (a header and its source) include each other,
# directly or around a loop, and the table of the developers' guide
# (CONTRIBUTING.md) says what the declarations say.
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

# The declared layers: name|kind|folders|links|system headers|editions|sources
table=$(mktemp)
trap 'rm -f "$table"' EXIT
if ! cmake -DQUARTOK_LAYER_TABLE="$table" -P cmake/layer_table.cmake >&2; then
  echo "layers: cmake/layers.cmake cannot be read" >&2
  exit 1
fi
declare -A folders links system sources sees
while IFS='|' read -r target _ own over headers _ built; do
  [[ -z ${folders[$target]+set} ]] || refuse "cmake/layers.cmake declares $target twice"
  folders[$target]=$own
  links[$target]=$over
  system[$target]=$headers
  sources[$target]=$built
done < "$table"
((${#folders[@]} > 0)) || { echo "layers: cmake/layers.cmake declares no layer" >&2; exit 1; }

# The names in backquotes of one cell of a table, trailing slashes dropped.
quoted() {
  grep -o '`[^`]*`' <<< "$1" | tr -d '`' | sed 's|/$||' | xargs || true
}

# Sets owner to the layer whose folders hold this folder (the longest that
# does), or to nothing.
owner_of() {
  local directory=$1 target length=0 folder
  owner=
  for target in "${!folders[@]}"; do
    for folder in ${folders[$target]}; do
      if [[ $directory == "$folder" || $directory == "$folder"/* ]] && ((${#folder} > length)); then
        owner=$target
        length=${#folder}
      fi
    done
  done
}

# Folders that hold only tests, benchmarks, fuzz targets or test doubles.
test_folders='testing e2e system bench fuzz'
for folder in */; do
  folder=${folder%/}
  files=("$folder"/*.cpp "$folder"/*.h "$folder"/*.c)
  ((${#files[@]} > 0)) || continue
  contains "$test_folders" "$folder" && continue
  owner_of "$folder"
  [[ -n $owner ]] || refuse "$folder/ holds code of no layer; declare it in cmake/layers.cmake"
done

# Each layer builds the sources of its own folders, and every source of a
# layer's folder is built by that layer (one the build of another edition
# would miss otherwise).
for target in "${!folders[@]}"; do
  for source in ${sources[$target]}; do
    owner_of "${source%/*}"
    [[ $owner == "$target" ]] ||
      refuse "$target builds $source, which is not in its folders (${folders[$target]})"
  done
done
for target in "${!folders[@]}"; do
  for folder in ${folders[$target]}; do
    owner_of "$folder"
    [[ $owner == "$target" ]] || continue
    for source in "$folder"/*.cpp "$folder"/*.c; do
      [[ $source == *_test.cpp ]] && continue
      contains "${sources[$target]}" "$source" ||
        refuse "$source is built by no layer; add it to the SOURCES of $target in cmake/layers.cmake"
    done
  done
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

# Each target_link_libraries of the CMakeLists files as one line: the
# command, the target, its arguments.
cmake_commands() {
  local file
  for file in CMakeLists.txt */CMakeLists.txt; do
    [[ -f $file ]] || continue
    awk '
      { sub(/#.*/, "") }
      !open && match($0, /target_link_libraries\(/) {
        open = 1; text = substr($0, RSTART)
        if (index(text, ")")) { open = 0; emit(text) }
        next
      }
      open { text = text " " $0; if (index($0, ")")) { open = 0; emit(text) } }
      function emit(command,   words, n, i, line) {
        sub(/\).*/, "", command); sub(/\(/, " ", command)
        n = split(command, words, /[ \t]+/)
        line = words[1] " " words[2]
        for (i = 3; i <= n; i++) if (words[i] != "") line = line " " words[i]
        print line
      }' "$file"
  done
}

while read -r command target arguments; do
  [[ -n ${folders[$target]+set} ]] || continue
  for word in $arguments; do
    [[ $command == target_link_libraries && $word == quartok* ]] || continue
    contains "${links[$target]}" "$word" ||
      refuse "$target links $word; it may link only: ${links[$target]:-nothing of ours}"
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
        included=${included%\"}
        [[ $test == no && ${included%.*} != "${file%.*}" ]] && edges+=("${file%.*} ${included%.*}")
        [[ ${included%%/*} == testing && $test == yes ]] && continue
        seen=no
        directory=${included%/*}
        for folder in ${sees[$target]}; do
          [[ $directory == "$folder" || $directory == "$folder"/* ]] && seen=yes
        done
        [[ $seen == yes ]] ||
          refuse "$file:$number includes $header; $target sees only: ${sees[$target]}"
        ;;
      \<*\>)
        name=${header#<}
        name=${name%>}
        [[ $test == yes && ($name == gtest/* || $name == gmock/*) ]] && continue
        # The standard library's headers have no extension and no folder.
        [[ $name == *.* || $name == */* ]] || continue
        if [[ -z ${system[$target]} ]]; then
          refuse "$file:$number includes the system header $header; $target talks to no system"
          continue
        fi
        allowed=no
        read -ra patterns <<< "${system[$target]}"
        for pattern in "${patterns[@]}"; do
          # shellcheck disable=SC2053  # the declared header is a pattern
          [[ $name == $pattern ]] && allowed=yes
        done
        [[ $allowed == yes ]] ||
          refuse "$file:$number includes the system header $header; $target may include only: ${system[$target]}"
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

# The guide's table says what the declarations say: a row for each layer
# with its folders, its links and its system headers.
guide=CONTRIBUTING.md
declare -A described
while IFS='|' read -r _ name own _ over headers _; do
  target=$(quoted "$name")
  [[ $target == quartok* ]] || continue
  if [[ -z ${folders[$target]+set} ]]; then
    refuse "$guide has a row for $target, which cmake/layers.cmake does not declare"
    continue
  fi
  [[ -z ${described[$target]+set} ]] || refuse "$guide has two rows for $target"
  described[$target]=yes
  for cell in folders links system; do
    case $cell in
      folders) said=$(quoted "$own") ;;
      links) said=$(quoted "$over") ;;
      system) said=$(quoted "$headers") ;;
    esac
    declare -n declared=$cell
    [[ $said == "$(xargs <<< "${declared[$target]}")" ]] ||
      refuse "$guide's row of $target says $cell: ${said:-none}; cmake/layers.cmake declares: ${declared[$target]:-none}"
    unset -n declared
  done
done < <(grep -E '^\| *`quartok' "$guide" 2>/dev/null || true)
for target in "${!folders[@]}"; do
  [[ -n ${described[$target]+set} ]] || refuse "$guide has no row for $target in its layer table"
done

if ((failures > 0)); then
  echo "layers: $failures broken rule(s)" >&2
  exit 1
fi
echo "layers: every include and link points down"
