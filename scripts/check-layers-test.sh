#!/usr/bin/env bash
# Runs scripts/check-layers.sh on copies of the tree: the tree as it is must
# pass, and each probe (one include, link or row that breaks a rule of the
# layer table) must fail with the message that names it.
# usage: scripts/check-layers-test.sh [SOURCE_DIR]
set -euo pipefail
shopt -s nullglob
source_dir=$(cd "${1:-$(dirname "$0")/..}" && pwd)
check=$source_dir/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of what the check reads: the layers' declarations, the guide, the
# CMakeLists files, the code.
fresh_copy() {
  rm -rf "$work/tree"
  mkdir "$work/tree"
  (cd "$source_dir" && cp --parents -t "$work/tree" CONTRIBUTING.md cmake/*.cmake CMakeLists.txt */CMakeLists.txt \
     */*.cpp */*.h */*/*.cpp)
}

failed=0
fresh_copy
if ! "$check" "$work/tree" > "$work/out" 2>&1; then
  echo "FAIL: the tree as it is breaks a rule:"
  cat "$work/out"
  failed=1
fi

# probe name | file | line appended to it (% for a |) | message expected
probes='
the shell includes the main menu | shell/console.cpp | #include "main_menu/main_menu.h" | shell/console.cpp:* includes "main_menu/main_menu.h"; quartok_shell sees only: platform shell
a screen includes the terminal | files/recovery.cpp | #include "terminal_frames/key_decoder.h" | files/recovery.cpp:* includes "terminal_frames/key_decoder.h"; quartok_files sees only: files platform shell
a screen includes another screen | sheet/printed_sheet.cpp | #include "files/recovery.h" | sheet/printed_sheet.cpp:* includes "files/recovery.h"; quartok_sheet sees only: platform sheet shell
the platform includes the shell | platform/platform.cpp | #include "shell/console.h" | platform/platform.cpp:* includes "shell/console.h"; quartok_platform sees only: platform
the POSIX file system includes the terminal | posix/posix_file_system.cpp | #include "terminal/terminal_platform.h" | posix/posix_file_system.cpp:* includes "terminal/terminal_platform.h"; quartok_posix sees only: platform posix
the browser includes the terminal | web/browser_main.cpp | #include "terminal_frames/terminal_renderer.h" | web/browser_main.cpp:* includes "terminal_frames/terminal_renderer.h"; quartok_web sees only:*
a screen includes a system header | sheet/character_sheet_screen.cpp | #include <unistd.h> | sheet/character_sheet_screen.cpp:* includes the system header <unistd.h>; quartok_sheet talks to no system
the program includes a test double | main/main.cpp | #include "testing/headless_platform.h" | main/main.cpp:* includes "testing/headless_platform.h"; quartok sees only:*
a header named without its folder | shell/console.h | #include "number.h" | shell/console.h:* includes "number.h"; name headers by their folder ("folder/name.h")
the shell links a screen | CMakeLists.txt | target_link_libraries(quartok_shell PUBLIC quartok_files) | quartok_shell links quartok_files; it may link only: quartok_platform
two modules of the shell include each other | shell/fatal_error.cpp | #include "shell/keys.h" | modules include each other in a loop: shell/fatal_error shell/keys
a folder of code in no layer | android/android_main.cpp | int main() {} | android/ holds code of no layer; declare it in cmake/layers.cmake
the terminal frames include the CUPS client | terminal_frames/key_decoder.cpp | #include "terminal/cups_library.h" | terminal_frames/key_decoder.cpp:* includes "terminal/cups_library.h"; quartok_terminal_frames sees only: platform terminal_frames
the terminal frames include a POSIX header | terminal_frames/terminal_renderer.cpp | #include <unistd.h> | terminal_frames/terminal_renderer.cpp:* includes the system header <unistd.h>; quartok_terminal_frames talks to no system
the Windows tables include the Windows API | windows_tables/console_keys.cpp | #include <windows.h> | windows_tables/console_keys.cpp:* includes the system header <windows.h>; quartok_windows_tables talks to no system
the terminal includes another system'"'"'s header | terminal/locale_charset.cpp | #include <windows.h> | terminal/locale_charset.cpp:* includes the system header <windows.h>; quartok_terminal may include only: *
the page'"'"'s tool includes the browser | web/tools/page_tables.cpp | #include "web/page_contract.h" | web/tools/page_tables.cpp:* includes "web/page_contract.h"; quartok_page_tables sees only: platform web/tools
a source file in no layer | windows_tables/console_beep.cpp | int beep() { return 0; } | windows_tables/console_beep.cpp is built by no layer; add it to the SOURCES of quartok_windows_tables in cmake/layers.cmake
a layer declared to build another folder'"'"'s file | cmake/layers.cmake | quartok_layer(quartok_probe FOLDERS probe SOURCES shell/keys.cpp) | quartok_probe builds shell/keys.cpp, which is not in its folders (probe)
the declarations change a layer'"'"'s links and the guide does not | cmake/layers.cmake | quartok_layer(quartok_level FOLDERS level LINKS quartok_shell SOURCES level/hit_dice.cpp level/level_screen.cpp) | CONTRIBUTING.md'"'"'s row of quartok_level says links: quartok_race_class; cmake/layers.cmake declares: quartok_shell
a layer declared twice | cmake/layers.cmake | quartok_layer(quartok_level FOLDERS level LINKS quartok_race_class SOURCES level/hit_dice.cpp level/level_screen.cpp) | cmake/layers.cmake declares quartok_level twice
the guide'"'"'s table holds a layer twice | CONTRIBUTING.md | % `quartok_level` % `level/` % the level % `quartok_race_class` % none % | CONTRIBUTING.md has two rows for quartok_level
the guide'"'"'s table misses a layer | cmake/layers.cmake | quartok_layer(quartok_probe FOLDERS probe SOURCES probe/probe.cpp) | CONTRIBUTING.md has no row for quartok_probe in its layer table
'

while IFS='|' read -r name file line expected; do
  name=$(echo $name)
  [[ -n $name ]] || continue
  file=$(echo $file)
  line=${line# }
  line=${line% }
  line=${line//%/|}
  expected=${expected# }
  fresh_copy
  mkdir -p "$work/tree/$(dirname "$file")"
  echo "$line" >> "$work/tree/$file"
  if "$check" "$work/tree" > "$work/out" 2>&1; then
    echo "FAIL: $name: the check passed"
    failed=1
    continue
  fi
  found=no
  while IFS= read -r message; do
    # shellcheck disable=SC2053  # the expected message is a pattern
    [[ $message == "layers: "$expected ]] && found=yes
  done < "$work/out"
  if [[ $found == no ]]; then
    echo "FAIL: $name: no message like \"layers: $expected\" in:"
    cat "$work/out"
    failed=1
  else
    echo "ok: $name"
  fi
done <<< "$probes"
exit "$failed"
