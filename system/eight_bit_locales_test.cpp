// The terminal's bytes in every 8-bit locale glibc can build here: the
// charset read from the real locale, a screen of all 256 code page 437
// characters drawn, and nothing in the frame but characters and the
// program's own CSI sequences. A C1 byte (0x80 to 0x9F) or a C0 control in
// the frame would be taken by the terminal as a command: 0x9B starts a
// sequence, 0x9D sets the window title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/locale_charset.h"
#include "terminal_frames/terminal_charset.h"
#include "terminal_frames/terminal_renderer.h"
#include "testing/run_process.h"
#include "testing/temporary_directory.h"

namespace {

// Builds a locale "C.<charmap>" under `directory` for every charmap of the
// system that localedef takes without a complaint (ASCII-compatible ones)
// and that has one byte a character; gives the names built. The output
// name holds a slash, so localedef writes a directory there and never the
// system's locale archive; LOCPATH finds it.
std::vector<std::string> buildEightBitLocales(const std::string& directory) {
  const std::string script =
      "cd \"$1\" || exit 1\n"
      "for map in /usr/share/i18n/charmaps/*.gz; do\n"
      "  name=$(basename \"$map\" .gz)\n"
      "  zcat \"$map\" | grep -q '^<mb_cur_max> *[2-9]' && continue\n"
      "  echo \"$name\"\n"
      "done | xargs -P 4 -I{} sh -c 'if localedef -i C -f \"$1\" \"./C.$1\" >/dev/null 2>&1; then echo \"$1\"; fi' - {}\n";
  ProcessOptions options;
  options.timeout = std::chrono::milliseconds(300000);
  ProcessRun run = runProcess({"sh", "-c", script, "build-locales", directory}, options);
  EXPECT_EQ(run.status, 0) << run.standardError;
  std::vector<std::string> names;
  std::istringstream lines(run.standardOutput);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

// The charset of a locale that the program would read from LANG; nothing
// when glibc cannot load the locale (a charmap it has no converter for),
// since the program then knows no locale at all.
std::optional<TerminalCharset> charsetOf(const std::string& directory, const std::string& locale) {
  setenv("LOCPATH", directory.c_str(), 1);
  setenv("LANG", ("C." + locale).c_str(), 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  std::optional<TerminalCharset> charset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    std::setlocale(LC_CTYPE, "C");
    charset = charsetOfLocale();
  }
  unsetenv("LOCPATH");
  unsetenv("LANG");
  return charset;
}

// Every code page 437 character once, in rows 1 to 4, the rest blank.
Screen everyCharacter() {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    screen.at(code / 64 + 1, code % 64 + 1).character = static_cast<std::uint8_t>(code);
  }
  return screen;
}

// What a terminal shows after a frame, one byte a cell, with the cursor
// moves the renderer sends; `fault` tells the first byte it would take as
// a command other than those (a C0 or C1 control, DEL, another escape).
struct ShownTerminal {
  std::vector<std::string> rows = std::vector<std::string>(screenRows, std::string(screenColumns, ' '));
  std::string fault;
};

ShownTerminal shownAfter(const std::string& bytes) {
  ShownTerminal shown;
  int row = 1;
  int column = 1;
  auto fail = [&shown, &bytes](std::size_t at, const char* what) {
    shown.fault = std::string(what) + " " + std::to_string(int{static_cast<unsigned char>(bytes[at])}) + " at " + std::to_string(at);
  };
  for (std::size_t at = 0; at < bytes.size() && shown.fault.empty(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\r') {
      column = 1;
    } else if (byte == '\n') {
      ++row;
    } else if (byte == 0x1b) {
      // CSI: parameters (digits, ";", "?", " ") and one final letter.
      if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
        fail(at, "escape not starting CSI");
        break;
      }
      std::size_t end = at + 2;
      while (end < bytes.size() && std::string_view("0123456789;? ").find(bytes[end]) != std::string_view::npos) ++end;
      if (end >= bytes.size()) {
        fail(at, "unended CSI");
        break;
      }
      const std::string parameters = bytes.substr(at + 2, end - at - 2);
      const int first = parameters.empty() || !std::isdigit(static_cast<unsigned char>(parameters[0])) ? 0 : std::stoi(parameters);
      switch (bytes[end]) {
        case 'H': {
          const std::size_t semicolon = parameters.find(';');
          row = parameters.empty() ? 1 : first;
          column = semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
          break;
        }
        case 'C': column += std::max(first, 1); break;
        case 'J':
          if (first == 2) {
            for (std::string& line : shown.rows) line.assign(screenColumns, ' ');
          } else {
            shown.rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1), std::string::npos,
                                                                 static_cast<std::size_t>(screenColumns - column + 1), ' ');
            for (int below = row; below < screenRows; ++below) shown.rows[static_cast<std::size_t>(below)].assign(screenColumns, ' ');
          }
          break;
        case 'K':
          shown.rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1), std::string::npos,
                                                               static_cast<std::size_t>(screenColumns - column + 1), ' ');
          break;
        case 'm': case 'h': case 'l': case 'q': case 'r': break;  // colours, cursor, scroll region
        default: fail(at, "unknown CSI"); break;
      }
      at = end;
    } else if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte < 0xa0)) {
      fail(at, "control byte");
    } else if (row >= 1 && row <= screenRows && column >= 1 && column <= screenColumns) {
      shown.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = static_cast<char>(byte);
      ++column;
    } else {
      fail(at, "character off the screen");
    }
  }
  return shown;
}

TEST(EightBitLocales, EveryCharacterShowsAndNoneReachesTheTerminalAsAControlByte) {
  TemporaryDirectory locales;
  const std::vector<std::string> names = buildEightBitLocales(locales.path());
  const Screen screen = everyCharacter();
  std::vector<std::string> checked;
  for (const std::string& name : names) {
    const std::optional<TerminalCharset> loaded = charsetOf(locales.path(), name);
    if (!loaded) continue;
    const TerminalCharset& charset = *loaded;
    if (!charset.typedCodes) {
      // Plain ASCII is spoken as UTF-8, of which it is a part.
      EXPECT_EQ(name, "ANSI_X3.4-1968") << "read as UTF-8";
      continue;
    }
    checked.push_back(name);
    for (EraseColor erase : {EraseColor::currentBackground, EraseColor::terminalDefault}) {
      TerminalRenderer renderer(charset, erase);
      renderer.redrawAll({});
      const ShownTerminal shown = shownAfter(renderer.frame(screen));
      EXPECT_EQ(shown.fault, "") << name;
      // Each cell shows its glyph's byte; printable ASCII is sent as
      // itself in every set.
      for (int code = 0; code < 256 && shown.fault.empty(); ++code) {
        const char cell = shown.rows[static_cast<std::size_t>(code / 64)][static_cast<std::size_t>(code % 64)];
        const std::string expected =
            code >= 0x20 && code < 0x7f ? std::string(1, static_cast<char>(code)) : charset.glyphs[static_cast<std::size_t>(code)];
        EXPECT_EQ(std::string(1, cell), expected) << name << ", code " << code;
      }
    }
  }
  // The sets the program is most often met with must be among them.
  for (const char* expected : {"KOI8-R", "KOI8-U", "CP1251", "ISO-8859-1", "ISO-8859-5", "ISO-8859-15"}) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), expected), checked.end()) << expected << " was not checked";
  }
  EXPECT_GT(checked.size(), 100u) << "8-bit sets checked";
}

}  // namespace
