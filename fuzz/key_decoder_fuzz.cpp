// The key decoder on any bytes, split anywhere and with any pauses, in
// UTF-8 and in an 8-bit set: it never crashes, every key it gives is one
// character or code 0 with a scan code, and once the longest timeout has
// passed it holds nothing back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal_frames/key_decoder.h"

namespace {

const TerminalCharset& latin1() {
  static const TerminalCharset charset = [] {
    std::array<char32_t, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) characters[byte] = static_cast<char32_t>(byte);
    return eightBitCharset(characters);
  }();
  return charset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoders[2] = {KeyDecoder(), KeyDecoder(latin1().typedCodes)};
  for (KeyDecoder& decoder : decoders) {
    std::size_t at = 0;
    // Each chunk: one byte giving its length (0 to 15) and the time that
    // passes after it (every timeout, or 0 to 350 ms), then that many bytes.
    while (at < size) {
      const std::uint8_t control = data[at++];
      const std::size_t length = std::min<std::size_t>(control & 0x0Fu, size - at);
      decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length));
      at += length;
      decoder.timePassed((control & 0x10u) != 0 ? KeyDecoder::characterTimeoutMilliseconds : (control >> 5) * 50);
    }
    decoder.timePassed(KeyDecoder::characterTimeoutMilliseconds);
    if (decoder.millisecondsUntilTimeout() != -1) std::abort();
    for (const KeyText& key : decoder.keys) {
      const bool single = key.size() == 1;
      const bool extended = key.size() == 2 && key[0] == '\0';
      if (!single && !extended) std::abort();
    }
  }
  return 0;
}
