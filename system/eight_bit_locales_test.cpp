// The terminal's bytes in every 8-bit locale glibc can build here: the
// charset read from the real locale, a screen of all 256 code page 437
// characters drawn, and nothing in the frame but characters and the
// program's own CSI sequences. A C1 byte (0x80 to 0x9F) or a C0 control in
// the frame would be taken by the terminal as a command: 0x9B starts a
// sequence, 0x9D sets the window title.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal_charset.h"
#include "platform/terminal_renderer.h"
#include "testing/run_process.h"
#include "testing/temporary_directory.h"

namespace {

// Builds a locale "C.<charmap>" under `directory` for every charmap of the
// system that localedef takes without a complaint (ASCII-compatible ones)
// and that has one byte a character; gives the names built.
std::vector<std::string> buildEightBitLocales(const std::string& directory) {
  const std::string script =
      "cd \"$1\" || exit 1\n"
      "for map in /usr/share/i18n/charmaps/*.gz; do\n"
      "  name=$(basename \"$map\" .gz)\n"
      "  zcat \"$map\" | grep -q '^<mb_cur_max> *[2-9]' && continue\n"
      "  echo \"$name\"\n"
      "done | xargs -P 6 -I{} sh -c 'localedef -i C -f \"$1\" \"C.$1\" >/dev/null 2>&1 && echo \"$1\"' - {}\n";
  ProcessOptions options;
  options.timeout = std::chrono::milliseconds(300000);
  ProcessRun run = runProcess({"sh", "-c", script, "build-locales", directory}, options);
  EXPECT_EQ(run.status, 0) << run.standardError;
  std::vector<std::string> names;
  std::istringstream lines(run.standardOutput);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

// The charset of a locale that the program would read from LANG.
TerminalCharset charsetOf(const std::string& directory, const std::string& locale) {
  setenv("LOCPATH", directory.c_str(), 1);
  setenv("LANG", ("C." + locale).c_str(), 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  TerminalCharset charset = charsetOfLocale();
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

// The first byte that is neither a shown character nor part of a CSI
// sequence (ESC, "[", parameter bytes, a final byte); nothing when none.
std::optional<std::size_t> firstControlOutsideSequences(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b) {
      if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return at;
      at += 2;
      while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) >= 0x20 &&
             static_cast<unsigned char>(bytes[at]) <= 0x3f) {
        ++at;
      }
      if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) < 0x40 ||
          static_cast<unsigned char>(bytes[at]) > 0x7e) {
        return at;
      }
      ++at;
      continue;
    }
    if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f)) return at;
    ++at;
  }
  return std::nullopt;
}

TEST(EightBitLocales, NoCharacterReachesTheTerminalAsAControlByte) {
  TemporaryDirectory locales;
  const std::vector<std::string> names = buildEightBitLocales(locales.path());
  // The sets the program is most often met with here must be among them.
  for (const char* expected : {"KOI8-R", "KOI8-U", "CP1251", "ISO-8859-1", "ISO-8859-5", "ISO-8859-15"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " was not built";
  }
  const Screen screen = everyCharacter();
  for (const std::string& name : names) {
    const TerminalCharset charset = charsetOf(locales.path(), name);
    if (!charset.typedCodes) {
      // Plain ASCII is spoken as UTF-8, which it is a part of.
      EXPECT_EQ(name, "ANSI_X3.4-1968") << "read as UTF-8";
      continue;
    }
    for (int code = 0; code < 256; ++code) {
      EXPECT_EQ(charset.glyphs[static_cast<std::size_t>(code)].size(), 1u) << name << ", code " << code;
    }
    for (EraseColor erase : {EraseColor::currentBackground, EraseColor::terminalDefault}) {
      TerminalRenderer renderer(charset, erase);
      renderer.redrawAll({});
      const std::string frame = renderer.frame(screen);
      const std::optional<std::size_t> control = firstControlOutsideSequences(frame);
      EXPECT_FALSE(control) << name << ": byte " << int{static_cast<unsigned char>(frame[control.value_or(0)])}
                            << " at " << control.value_or(0);
    }
  }
}

}  // namespace
