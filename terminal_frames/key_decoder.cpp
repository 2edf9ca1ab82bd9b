#include "terminal_frames/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/utf8.h"

namespace {

constexpr char escape = '\x1b';

// ---------------------------------------------------------------------------
// Modifiers
// ---------------------------------------------------------------------------

// xterm's modifier parameter: 1 + a bit set of Shift (1), Alt (2), Ctrl (4)
// and Meta (8); an ESC before the sequence (rxvt's Alt) adds Alt.
KeyModifier modifierOf(int parameter, bool altPrefix) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  if (altPrefix) bits |= 2;
  switch (bits) {
    case 0: return KeyModifier::none;
    case 1: return KeyModifier::shift;
    case 2: return KeyModifier::alt;
    case 4: return KeyModifier::ctrl;
    default: return KeyModifier::other;
  }
}

// ---------------------------------------------------------------------------
// Sequences
// ---------------------------------------------------------------------------

// The outcome of looking at the front of the held bytes.
struct Step {
  bool complete = false;        // false: more bytes are needed
  std::size_t length = 0;       // bytes used up
  std::optional<KeyText> key;   // the key they give, if any
};

Step needMore() { return {}; }
Step consumed(std::size_t length, std::optional<KeyText> key = std::nullopt) { return {true, length, std::move(key)}; }

// The final of a "CSI n ~" key: the VT220 editing keys and function keys
// (rxvt and the Linux console send VT220's F13 to F20 for Shift+F3 to F10).
std::optional<KeyText> tildeKey(int code, KeyModifier modifier) {
  switch (code) {
    case 1: case 7: return editingKeyText(EditingKey::home, modifier);
    case 2: return editingKeyText(EditingKey::insert, modifier);
    case 3: return editingKeyText(EditingKey::del, modifier);
    case 4: case 8: return editingKeyText(EditingKey::end, modifier);
    case 5: return editingKeyText(EditingKey::pageUp, modifier);
    case 6: return editingKeyText(EditingKey::pageDown, modifier);
    case 11: case 12: case 13: case 14: case 15: return functionKeyText(code - 10, modifier);
    case 17: case 18: case 19: case 20: case 21: return functionKeyText(code - 11, modifier);
    case 23: case 24: return functionKeyText(code - 12, modifier);
    default: break;
  }
  constexpr std::array<int, 8> shiftedCodes = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < shiftedCodes.size(); ++i) {
    if (shiftedCodes[i] == code) {
      return modifier == KeyModifier::none ? functionKeyText(static_cast<int>(i) + 3, KeyModifier::shift) : std::nullopt;
    }
  }
  return std::nullopt;
}

// The final letter of a cursor key, F1 to F4 or Shift+Tab (CSI or SS3).
std::optional<KeyText> letterKey(char final, KeyModifier modifier) {
  switch (final) {
    case 'A': return editingKeyText(EditingKey::up, modifier);
    case 'B': return editingKeyText(EditingKey::down, modifier);
    case 'C': return editingKeyText(EditingKey::right, modifier);
    case 'D': return editingKeyText(EditingKey::left, modifier);
    case 'H': return editingKeyText(EditingKey::home, modifier);
    case 'F': return editingKeyText(EditingKey::end, modifier);
    case 'P': case 'Q': case 'R': case 'S': return functionKeyText(final - 'P' + 1, modifier);
    case 'Z': return modifier == KeyModifier::none ? std::optional<KeyText>(shiftTabKey) : std::nullopt;
    default: return std::nullopt;
  }
}

// SS3 finals that only SS3 has: rxvt's Ctrl+arrows and the keypad in
// application mode (a terminal left in that mode by another program).
std::optional<KeyText> ss3OnlyKey(char final, bool altPrefix) {
  if (altPrefix) return std::nullopt;
  switch (final) {
    case 'c': return extendedKey(116);  // Ctrl+Right
    case 'd': return extendedKey(115);  // Ctrl+Left
    case 'M': return KeyText(1, '\r');
    default: break;
  }
  constexpr std::string_view keypadFinals = "jklmnopqrstuvwxyX";
  constexpr std::string_view keypadKeys = "*+,-./0123456789=";
  std::size_t at = keypadFinals.find(final);
  if (at != std::string_view::npos) return KeyText(1, keypadKeys[at]);
  return std::nullopt;
}

// Parameters "n;m" of a CSI or SS3 sequence; nothing for private forms
// ("<", "?", ...) that no key sends.
std::optional<std::vector<int>> parametersOf(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (numbers.back() < 100000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else if (c == ';') {
      numbers.push_back(0);
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

int parameterAt(const std::vector<int>& parameters, std::size_t index) {
  return index < parameters.size() ? parameters[index] : 0;
}

constexpr std::size_t longestSequence = 32;

// CSI or SS3 from `start` (the byte after "ESC [" or "ESC O"): parameter
// bytes, intermediate bytes and one final byte. rxvt's "$" ends a sequence
// too (its Shift forms).
Step controlSequence(std::string_view held, std::size_t start, bool isCsi, bool altPrefix, bool timedOut) {
  if (isCsi && start < held.size() && held[start] == '[') {
    // The Linux console's F1 to F5: "ESC [ [" and A to E.
    if (start + 1 >= held.size()) return timedOut ? consumed(held.size()) : needMore();
    const char letter = held[start + 1];
    if (letter < 'A' || letter > 'E') return consumed(start + 1);
    return consumed(start + 2, functionKeyText(letter - 'A' + 1, altPrefix ? KeyModifier::alt : KeyModifier::none));
  }
  std::size_t at = start;
  while (at < held.size() && held[at] >= 0x30 && held[at] <= 0x3F) ++at;
  if (at < held.size() && held[at] == '$') {
    // rxvt's Shift form of a "CSI n ~" key.
  } else {
    while (at < held.size() && held[at] >= 0x20 && held[at] <= 0x2F) ++at;
  }
  if (at >= held.size()) {
    if (at - start > longestSequence) return consumed(at);
    return timedOut ? consumed(held.size()) : needMore();
  }
  const char final = held[at];
  if (final != '$' && (final < 0x40 || final > 0x7E)) {
    // Broken off by a byte that cannot be in a sequence: drop what came
    // before it and read that byte afresh.
    return consumed(at);
  }
  const std::size_t length = at + 1;
  std::optional<std::vector<int>> parameters = parametersOf(held.substr(start, at - start));
  if (!parameters) return consumed(length);

  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (!isCsi) return consumed(length);
    KeyModifier modifier = modifierOf(parameterAt(*parameters, 1), altPrefix);
    if (final != '~') {
      if (modifier != KeyModifier::none && !(modifier == KeyModifier::alt && altPrefix)) return consumed(length);
      if (final == '$') modifier = altPrefix ? KeyModifier::other : KeyModifier::shift;
      if (final == '^') modifier = altPrefix ? KeyModifier::other : KeyModifier::ctrl;
      if (final == '@') modifier = KeyModifier::other;
    }
    return consumed(length, tildeKey(parameterAt(*parameters, 0), modifier));
  }

  // "CSI 1 ; m X" (xterm); SS3 may carry the modifier alone ("SS3 2 P").
  int modifierParameter = parameters->size() >= 2 ? parameterAt(*parameters, 1) : 0;
  if (!isCsi && parameters->size() == 1) modifierParameter = parameterAt(*parameters, 0);
  KeyModifier modifier = modifierOf(modifierParameter, altPrefix);
  std::optional<KeyText> key = letterKey(final, modifier);
  if (!key && !isCsi && parameters->size() == 1 && parameterAt(*parameters, 0) == 0) key = ss3OnlyKey(final, altPrefix);
  return consumed(length, key);
}

// A UTF-8 character from `start`: its CP437 code, or no key when CP437 has
// no such character or the bytes are not UTF-8.
Step utf8Character(std::string_view held, std::size_t start, bool timedOut, bool giveKey) {
  const Utf8Lead lead = utf8Lead(static_cast<unsigned char>(held[start]));
  const std::size_t size = lead.size;
  // ASCII never reaches here; anything else that starts no character is a
  // stray continuation or invalid byte.
  if (size < 2) return consumed(start + 1);
  char32_t value = lead.bits;
  for (std::size_t i = 1; i < size; ++i) {
    if (start + i >= held.size()) return timedOut ? consumed(held.size()) : needMore();
    const auto next = static_cast<unsigned char>(held[start + i]);
    if ((next & 0xC0u) != 0x80u) return consumed(start + i);  // cut short: read `next` afresh
    value = (value << 6) | (next & 0x3Fu);
  }
  if (!isUtf8Character(value, size)) return consumed(start + size);
  if (!giveKey) return consumed(start + size);
  const int code = cp437OfUnicode(value);
  return consumed(start + size, code < 0 ? keyOutsideCp437() : KeyText(1, static_cast<char>(code)));
}

// Everything that starts with ESC.
Step escapeSequence(std::string_view held, bool timedOut, bool eightBit) {
  if (held.size() < 2) return timedOut ? consumed(1, KeyText(1, escape)) : needMore();
  const char second = held[1];
  if (second == '[') return controlSequence(held, 2, true, false, timedOut);
  if (second == 'O') {
    // "ESC O" with nothing after it is Alt+Shift+O.
    if (held.size() == 2) return timedOut ? consumed(2, altKeyText('O')) : needMore();
    return controlSequence(held, 2, false, false, timedOut);
  }
  if (second == escape) {
    // rxvt sends Alt with a cursor or function key as ESC and the key's own
    // sequence. Any other ESC ESC is two presses of Escape.
    if (held.size() < 3) return timedOut ? consumed(1, KeyText(1, escape)) : needMore();
    const char third = held[2];
    if (third != '[' && third != 'O') return consumed(1, KeyText(1, escape));
    Step step = controlSequence(held, 3, third == '[', true, timedOut);
    if (step.complete && step.length == held.size() && timedOut && !step.key) {
      // Cut short by the timeout: it was Escape, then Alt with a character.
      return consumed(1, KeyText(1, escape));
    }
    return step;
  }
  const auto c = static_cast<unsigned char>(second);
  // Alt with a non-ASCII character gives nothing.
  if (c >= 0x80) return eightBit ? consumed(2) : utf8Character(held, 1, timedOut, false);
  return consumed(2, altKeyText(static_cast<char>(c)));  // Alt with other keys (punctuation, Enter, ...) gives nothing
}

// A byte from 128 up in an 8-bit set: one character, at once.
Step eightBitCharacter(unsigned char byte, const TypedByteCodes& codes) {
  const short code = codes[byte];
  return consumed(1, code < 0 ? keyOutsideCp437() : KeyText(1, static_cast<char>(code)));
}

Step nextStep(std::string_view held, bool timedOut, const std::optional<TypedByteCodes>& eightBitCodes) {
  const auto first = static_cast<unsigned char>(held[0]);
  if (first == 0x1B) return escapeSequence(held, timedOut, eightBitCodes.has_value());
  if (first >= 0x80) return eightBitCodes ? eightBitCharacter(first, *eightBitCodes) : utf8Character(held, 0, timedOut, true);
  if (first == 0x7F) return consumed(1, KeyText(1, '\x08'));  // Backspace as DEL
  if (first == 0) return consumed(1, ctrlKeyText('2'));  // Ctrl+2 sends NUL
  return consumed(1, KeyText(1, static_cast<char>(first)));
}

}  // namespace

KeyDecoder::KeyDecoder(const std::optional<TypedByteCodes>& eightBitCodes) : eightBitCodes_(eightBitCodes) {}

void KeyDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  waited_ = 0;
  held_ += bytes;
  decode(false);
}

void KeyDecoder::timePassed(int milliseconds) {
  if (held_.empty()) return;
  waited_ += milliseconds;
  if (waited_ >= timeoutMilliseconds()) decode(true);
}

int KeyDecoder::millisecondsUntilTimeout() const {
  if (held_.empty()) return -1;
  const int timeout = timeoutMilliseconds();
  return waited_ >= timeout ? 0 : timeout - waited_;
}

// How long the unfinished bytes held may wait for the rest: only a lone
// Escape (or two) is decided quickly, since nothing follows a key press.
int KeyDecoder::timeoutMilliseconds() const {
  if (held_[0] != escape) return characterTimeoutMilliseconds;  // a started UTF-8 character
  std::size_t next = 1;
  if (held_.size() > 2 && held_[1] == escape) next = 2;  // rxvt's Alt before a sequence
  if (held_.size() <= next) return escapeTimeoutMilliseconds;
  if (held_[next] == '[' || held_[next] == 'O') return sequenceTimeoutMilliseconds;
  if (static_cast<unsigned char>(held_[next]) >= 0x80) return characterTimeoutMilliseconds;  // Alt with one
  return escapeTimeoutMilliseconds;
}

void KeyDecoder::reset() {
  keys.clear();
  held_.clear();
  waited_ = 0;
}

void KeyDecoder::decode(bool timedOut) {
  std::size_t at = 0;
  while (at < held_.size()) {
    Step step = nextStep(std::string_view(held_).substr(at), timedOut, eightBitCodes_);
    if (!step.complete) break;
    if (step.key) keys.push_back(std::move(*step.key));
    at += step.length;
  }
  held_.erase(0, at);
  if (held_.empty()) waited_ = 0;
}

void takeRedirectedKeys(std::string& bytes, std::deque<KeyText>& keys) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != '\0') {
      keys.emplace_back(1, bytes[at]);
      ++at;
    } else if (at + 1 < bytes.size()) {
      keys.push_back(extendedKey(static_cast<unsigned char>(bytes[at + 1])));
      at += 2;
    } else {
      break;
    }
  }
  bytes.erase(0, at);
}
