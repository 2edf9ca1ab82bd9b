#include "windows/cp437_console_charset.h"

#include "platform/cp437.h"

TerminalCharset cp437ConsoleCharset() {
  std::array<char32_t, 256> characters{};
  for (int byte = 32; byte < 256; ++byte) {
    if (byte != 127) characters[static_cast<std::size_t>(byte)] = glyphOfCp437(static_cast<unsigned char>(byte));
  }
  TerminalCharset charset = eightBitCharset(characters);
  // The terminal's rule keeps C1 bytes back; this console shows them.
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    charset.glyphs[static_cast<std::size_t>(byte)] = std::string(1, static_cast<char>(byte));
  }
  return charset;
}
