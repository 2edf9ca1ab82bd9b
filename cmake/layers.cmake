# The layers, each declared once (cmake/quartok_layer.cmake): one folder,
# one library named after it, over the layers it links and nothing else.
# platform (the seams and their shared vocabulary), the shell (console,
# line entry, numbers, the fatal report, the end of the run), the screens,
# and the main menu that calls every screen and resets the run; beside
# them over platform the editions' parts: posix (the file system), the
# terminal's pure frames, the terminal (and CUPS), the Windows edition's
# pure tables, and the programs of each edition.

quartok_layer(quartok_platform FOLDERS platform SOURCES
  platform/cp437.cpp
  platform/emergency_steps.cpp
  platform/file_system.cpp
  platform/hex_digits.cpp
  platform/installed_services.cpp
  platform/local_clock.cpp
  platform/pc_keys.cpp
  platform/platform.cpp
  platform/print_spooler.cpp
  platform/utf8.cpp)

quartok_layer(quartok_shell FOLDERS shell LINKS quartok_platform SOURCES
  shell/character_record.cpp
  shell/console.cpp
  shell/digits_to_double.cpp
  shell/fatal_error.cpp
  shell/keys.cpp
  shell/line_conversion.cpp
  shell/line_editor.cpp
  shell/line_entry.cpp
  shell/number_format.cpp
  shell/number_parse.cpp
  shell/output_sink.cpp
  shell/program_end.cpp
  shell/random_generator.cpp)

# The screens, each over the shell; the level screen also reads the
# classes' hit dice.
quartok_layer(quartok_abilities FOLDERS abilities LINKS quartok_shell SOURCES
  abilities/ability_menu.cpp
  abilities/ability_scores.cpp
  abilities/enter_score.cpp
  abilities/own_scores_menu.cpp
  abilities/roll_abilities.cpp)

quartok_layer(quartok_race_class FOLDERS race_class LINKS quartok_shell SOURCES
  race_class/class_choices.cpp
  race_class/class_menu.cpp
  race_class/race_choices.cpp
  race_class/race_class_menu.cpp
  race_class/race_menu.cpp)

quartok_layer(quartok_level FOLDERS level LINKS quartok_race_class SOURCES
  level/hit_dice.cpp
  level/level_screen.cpp)

quartok_layer(quartok_equipment FOLDERS equipment LINKS quartok_shell SOURCES
  equipment/equipment_choices.cpp
  equipment/equipment_menu.cpp
  equipment/equipment_selection.cpp)

quartok_layer(quartok_sheet FOLDERS sheet LINKS quartok_shell SOURCES
  sheet/character_sheet_screen.cpp
  sheet/printed_sheet.cpp
  sheet/printer.cpp)

quartok_layer(quartok_files FOLDERS files LINKS quartok_shell SOURCES
  files/character_file.cpp
  files/character_file_format.cpp
  files/file_path.cpp
  files/load_save_menu.cpp
  files/open_character_file.cpp
  files/recovery.cpp
  files/uploaded_file_name.cpp)

# The main menu calls every screen, so it sits above them, with the reset
# of the run and the start every program shares.
quartok_layer(quartok_main_menu FOLDERS main_menu
  LINKS quartok_abilities quartok_race_class quartok_level quartok_equipment quartok_sheet quartok_files
  SOURCES
  main_menu/main_menu.cpp
  main_menu/run_program.cpp
  main_menu/run_state.cpp)

quartok_layer(quartok_posix FOLDERS posix LINKS quartok_platform
  SYSTEM_HEADERS fcntl.h unistd.h sys/*
  EDITIONS terminal web
  SOURCES
  posix/posix_file_system.cpp
  posix/system_errors.cpp)

# The terminal's frames, character sets and key bytes: pure code that the
# Windows console, which speaks the same escape sequences, shares.
quartok_layer(quartok_terminal_frames FOLDERS terminal_frames LINKS quartok_platform
  EDITIONS terminal windows
  SOURCES
  terminal_frames/key_decoder.cpp
  terminal_frames/terminal_charset.cpp
  terminal_frames/terminal_renderer.cpp
  terminal_frames/too_small_notice.cpp)

# The Windows edition's pure tables, which every build's unit tests check
# (their tests read file names by the files layer's rules).
quartok_layer(quartok_windows_tables FOLDERS windows_tables LINKS quartok_files quartok_terminal_frames
  EDITIONS terminal windows
  SOURCES
  windows_tables/console_drawing.cpp
  windows_tables/console_keys.cpp
  windows_tables/cp437_console_charset.cpp
  windows_tables/device_names.cpp
  windows_tables/printed_file_name.cpp
  windows_tables/printed_page.cpp
  windows_tables/printer_status.cpp
  windows_tables/spooler_worker.cpp
  windows_tables/windows_errors.cpp
  windows_tables/windows_paths.cpp)

# The terminal and the system's print spooler (CUPS), whose client library
# is loaded at run time: compiled against its headers, never linked.
quartok_layer(quartok_terminal FOLDERS terminal LINKS quartok_posix quartok_terminal_frames
  SYSTEM_HEADERS cups/* dlfcn.h fcntl.h langinfo.h poll.h signal.h termios.h unistd.h sys/*
  EDITIONS terminal
  SOURCES
  terminal/back_color_erase.cpp
  terminal/cups_library.cpp
  terminal/cups_print_spooler.cpp
  terminal/locale_charset.cpp
  terminal/spooler_failures.cpp
  terminal/spooler_process.cpp
  terminal/terminal_platform.cpp)

# The programs: each builds its edition's services and runs the program.
quartok_layer(quartok PROGRAM FOLDERS main LINKS quartok_main_menu quartok_terminal
  EDITIONS terminal
  SOURCES main/main.cpp)

quartok_layer(quartok_windows PROGRAM FOLDERS windows LINKS quartok_main_menu quartok_windows_tables
  SYSTEM_HEADERS windows.h winspool.h
  EDITIONS windows
  SOURCES
  windows/windows_main.cpp
  windows/console_platform.cpp
  windows/win32_file_system.cpp
  windows/windows_print_spooler.cpp
  windows/windows_error_codes_check.cpp)

quartok_layer(quartok_web PROGRAM FOLDERS web LINKS quartok_main_menu
  SYSTEM_HEADERS emscripten.h emscripten/*
  EDITIONS web
  SOURCES
  web/browser_file_system.cpp
  web/browser_keys.cpp
  web/browser_main.cpp
  web/browser_platform.cpp
  web/browser_print_spooler.cpp
  web/page_contract.cpp
  web/storage_failures.cpp)

# The tables the page shares with the program, written at build time by
# this tool run under node.
quartok_layer(quartok_page_tables PROGRAM FOLDERS web/tools LINKS quartok_platform
  EDITIONS web
  SOURCES web/tools/page_tables.cpp)
