// The key decoder on any bytes, split anywhere and with any pauses: it never
// crashes, every key it gives is one character or code 0 with a scan code,
// and once the Escape timeout has passed it holds nothing back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  std::size_t at = 0;
  // Each chunk: one byte giving its length (0 to 15) and whether the
  // timeout passes after it, then that many bytes.
  while (at < size) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x0Fu, size - at);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length));
    at += length;
    decoder.timePassed((control & 0x10u) != 0 ? KeyDecoder::escapeTimeoutMilliseconds : control >> 5);
  }
  decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds);
  if (decoder.millisecondsUntilTimeout() != -1) std::abort();
  for (const KeyText& key : decoder.keys) {
    const bool single = key.size() == 1;
    const bool extended = key.size() == 2 && key[0] == '\0';
    if (!single && !extended) std::abort();
  }
  return 0;
}
