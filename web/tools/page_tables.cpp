// Writes a table the page's script shares with the program as a JavaScript
// module on standard output, from the program's own table, at build time:
//   cp437   cp437-table.js, the glyph of each code page 437 byte (platform/cp437.h)
//   screen  screen-size.js, the screen's columns and rows (platform/screen.h)
// Built for node with emscripten.
// Usage: node page_tables.js cp437|screen > FILE.js
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/screen.h"

namespace {

std::string cp437Table() {
  std::string text =
      "// Generated from platform/cp437.cpp at build time: the Unicode character\n"
      "// each code page 437 byte shows on a PC screen.\n"
      "export const cp437Unicode = [\n";
  for (int code = 0; code < 256; ++code) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "0x%04X,", static_cast<unsigned>(glyphOfCp437(static_cast<unsigned char>(code))));
    text += code % 8 == 0 ? "  " : " ";
    text += entry;
    if (code % 8 == 7) text += '\n';
  }
  return text + "];\n";
}

std::string screenSize() {
  return "// Generated from platform/screen.h at build time: the program's text screen.\n"
         "export const columns = " + std::to_string(screenColumns) + ";\n"
         "export const rows = " + std::to_string(screenRows) + ";\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view table = argc == 2 ? argv[1] : "";
  std::string text;
  if (table == "cp437") {
    text = cp437Table();
  } else if (table == "screen") {
    text = screenSize();
  } else {
    std::fprintf(stderr, "usage: page_tables cp437|screen\n");
    return 2;
  }
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
