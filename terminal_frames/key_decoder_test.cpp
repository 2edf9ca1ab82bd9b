/*
 * Checks which key texts come out of given keyboard bytes, and how long unfinished bytes are held
 * first. The plain cases sit in a table that is run twice, once in one piece and once cut at every
 * position; a second table covers input that stops halfway. Time is simulated: a test feeds bytes,
 * reports milliseconds through timePassed and then empties the decoder's queue with taken, so
 * nothing really waits. Tests build their own decoders and share only constant tables. The last
 * two tests cover takeRedirectedKeys, which has no timeouts and leaves an incomplete pair in the
 * caller's string.
 */
#include "terminal_frames/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Keys = std::vector<KeyText>;

// An extended key is two characters, 0 and the scan code. The braces list those characters; a
// string literal starting with a zero byte would give an empty text.
KeyText ext(int scanCode) { return KeyText{'\0', static_cast<char>(scanCode)}; }
// The parentheses matter: KeyText{1, c} would be a text of two characters, code 1 and c.
KeyText ch(char c) { return KeyText(1, c); }
// Must stay above the tables that copy it, since objects in one source file are initialized in the
// order of their definitions.
const KeyText outside = keyOutsideCp437();

// Longer than every timeout: whatever is held is decided.
constexpr int allTimeoutsPassed = KeyDecoder::characterTimeoutMilliseconds;

// Empties only the queue of finished keys. Bytes still held and the time they have waited stay, so
// a test can go on feeding the same decoder. The copy into a vector allows comparison with a Keys
// list.
Keys taken(KeyDecoder& decoder) {
  Keys keys(decoder.keys.begin(), decoder.keys.end());
  decoder.keys.clear();
  return keys;
}

// Feeds the bytes at once, then lets every timeout pass.
Keys decodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  // One call is enough even for several held keys, because a timed-out decode goes on until no
  // bytes are left. Three Escapes give one key on feeding and the other two here.
  decoder.timePassed(allTimeoutsPassed);
  return taken(decoder);
}

struct Case {
  const char* what;
  // A std::string, not a C string, because the Ctrl+2 row holds a zero byte.
  std::string bytes;
  Keys keys;
};

// Literals are split where a hex escape is followed by a letter or digit that would be read as
// part of it, as in "\xac" "a". The x after a swallowed sequence proves that none of its bytes
// leaked out as keys. For "\x1b[21;5~", 21 - 11 gives F10 and modifier 5 - 1 = 4 gives Ctrl, hence
// scan code 103. In the cut-short row the second ESC cannot belong to a sequence, so "\x1b[1;" is
// dropped and the rest is read as Up, 72.
const std::vector<Case> cases = {
    // Plain characters and control keys.
    {"letters and digits", "aZ7", {ch('a'), ch('Z'), ch('7')}},
    {"Enter is CR", "\r", {ch('\r')}},
    {"line feed is Ctrl+J", "\n", {ch('\n')}},
    {"Backspace as DEL", "\x7f", {ch('\x08')}},
    {"Backspace as BS", "\x08", {ch('\x08')}},
    {"Tab", "\t", {ch('\t')}},
    {"Ctrl+C and Ctrl+Z are keys", "\x03\x1a", {ch('\x03'), ch('\x1a')}},
    {"Ctrl+backslash and Ctrl+]", "\x1c\x1d", {ch('\x1c'), ch('\x1d')}},
    {"Ctrl+2 sends NUL", std::string(1, '\0'), {ext(3)}},
    // Typed UTF-8.
    {"e acute", "\xc3\xa9", {ch('\x82')}},
    {"box drawing", "\xe2\x95\x94", {ch('\xc9')}},
    {"no-break space", "\xc2\xa0", {ch('\xff')}},
    {"euro sign has no CP437 code", "\xe2\x82\xac" "a", {outside, ch('a')}},
    {"emoji has no CP437 code", "\xf0\x9f\x98\x80" "b", {outside, ch('b')}},
    {"CJK character has no CP437 code", "\xe4\xb8\xad", {outside}},
    {"C1 control has no CP437 code", "\xc2\x9b", {outside}},
    {"stray continuation byte", "\x80" "c", {ch('c')}},
    {"overlong form", "\xc1\x81" "d", {ch('d')}},
    {"cut-short character", "\xc3" "e", {ch('e')}},
    // Function keys: xterm, VT220/rxvt, the Linux console.
    {"F1 to F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"F1 to F5 as CSI n ~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"F6 to F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"F11 and F12", "\x1b[23~\x1b[24~", {ext(133), ext(134)}},
    {"Linux console F1 to F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"xterm Shift+F1, Shift+F5, Shift+F12", "\x1b[1;2P\x1b[15;2~\x1b[24;2~", {ext(84), ext(88), ext(136)}},
    {"xterm Ctrl+F1, Ctrl+F10, Ctrl+F11", "\x1b[1;5P\x1b[21;5~\x1b[23;5~", {ext(94), ext(103), ext(137)}},
    {"xterm Alt+F4, Alt+F6, Alt+F12", "\x1b[1;3S\x1b[17;3~\x1b[24;3~", {ext(107), ext(109), ext(140)}},
    {"old xterm Shift+F1 as SS3 2 P", "\x1bO2P", {ext(84)}},
    {"rxvt Shift+F3 and Shift+F10 (F13, F20)", "\x1b[25~\x1b[34~", {ext(86), ext(93)}},
    {"rxvt Shift+F11 and Ctrl+F1", "\x1b[23$\x1b[11^", {ext(135), ext(94)}},
    {"rxvt Alt+F1 and Alt+F12", "\x1b\x1b[11~\x1b\x1b[24~", {ext(104), ext(140)}},
    {"rxvt Ctrl+Shift+F1 gives nothing", "\x1b[11@x", {ch('x')}},
    // Cursor and editing keys.
    {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
    {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
    {"Home and End, xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {ext(71), ext(79), ext(71), ext(79)}},
    {"Home and End, VT220 and rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {ext(71), ext(79), ext(71), ext(79)}},
    {"Insert, Delete, Page Up, Page Down", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
    {"xterm Ctrl+Left, Ctrl+Right", "\x1b[1;5D\x1b[1;5C", {ext(115), ext(116)}},
    {"rxvt Ctrl+Left, Ctrl+Right", "\x1bOd\x1bOc", {ext(115), ext(116)}},
    {"xterm Ctrl+Home, Ctrl+End", "\x1b[1;5H\x1b[1;5F", {ext(119), ext(117)}},
    {"Ctrl+Page Up, Ctrl+Page Down", "\x1b[5;5~\x1b[6;5~", {ext(132), ext(118)}},
    {"rxvt Ctrl+Home, Ctrl+End, Ctrl+Page Up", "\x1b[7^\x1b[8^\x1b[5^", {ext(119), ext(117), ext(132)}},
    {"Shift+Tab", "\x1b[Z", {ext(15)}},
    {"keypad in application mode", "\x1bOp\x1bOy\x1bOM\x1bOk", {ch('0'), ch('9'), ch('\r'), ch('+')}},
    // Unlisted keys are swallowed whole, with nothing left over.
    {"Ctrl+Up", "\x1b[1;5A" "x", {ch('x')}},
    {"Shift+Up", "\x1b[1;2A" "x", {ch('x')}},
    {"rxvt Shift+Up", "\x1b[a" "x", {ch('x')}},
    {"Alt+Up", "\x1b[1;3A\x1b\x1b[A" "x", {ch('x')}},
    {"Ctrl+Shift+F1", "\x1b[1;6P" "x", {ch('x')}},
    {"Ctrl+Delete", "\x1b[3;5~" "x", {ch('x')}},
    {"keypad centre", "\x1b[E\x1bOE" "x", {ch('x')}},
    {"xterm modifyOtherKeys", "\x1b[27;5;9~" "x", {ch('x')}},
    {"a private sequence", "\x1b[<0;1;1M" "x", {ch('x')}},
    {"an unknown code", "\x1b[99~" "x", {ch('x')}},
    // Alt with a character.
    {"Alt+Q, Alt+P, Alt+A, Alt+L, Alt+Z, Alt+M", "\x1bq\x1bp\x1b" "a\x1bl\x1bz\x1bm",
     {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
    {"Alt with a capital", "\x1bQ", {ext(16)}},
    {"Alt+1, Alt+9, Alt+0", "\x1b" "1\x1b" "9\x1b" "0", {ext(120), ext(128), ext(129)}},
    {"Alt+- and Alt+=", "\x1b-\x1b=", {ext(130), ext(131)}},
    {"Alt+Shift+O at the timeout", "\x1bO", {ext(24)}},
    {"Alt with punctuation gives nothing", "\x1b,\x1b/x", {ch('x')}},
    {"Alt+Enter gives nothing", "\x1b\r" "x", {ch('x')}},
    {"Alt with e acute gives nothing", "\x1b\xc3\xa9" "x", {ch('x')}},
    // Escape itself.
    {"lone Escape", "\x1b", {ch('\x1b')}},
    {"three Escapes typed ahead", "\x1b\x1b\x1b", {ch('\x1b'), ch('\x1b'), ch('\x1b')}},
    {"Escape typed ahead of a letter is Alt", "\x1bx", {ext(45)}},
    {"Escape, then Up typed ahead", "\x1b\x1b[A", {}},  // the same bytes as rxvt Alt+Up
    {"cut-short sequence, then a key", "\x1b[1;\x1b[A", {ext(72)}},
};

TEST(KeyDecoder, DecodesEveryTableRow) {
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, DecodesEveryRowWhateverTheSplit) {
  // Bytes of one press can arrive in separate reads; the keys are the same
  // wherever the cut falls.
  for (const Case& c : cases) {
    // Both pieces are non-empty; rows of a single byte have no cut and are passed over.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(std::string_view(c.bytes).substr(0, cut));
      // 29 ms is below the shortest timeout, so no held piece may be decided yet. For "\x1b[A" cut
      // after 1, the ESC must still be waiting when "[A" comes.
      decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds - 1);
      decoder.feed(std::string_view(c.bytes).substr(cut));
      // Needed for rows that end unfinished, such as "\x1bO", which becomes a key only by timeout.
      decoder.timePassed(allTimeoutsPassed);
      EXPECT_EQ(taken(decoder), c.keys) << c.what << ", cut after " << cut;
    }
  }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.keys.empty());
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), KeyDecoder::escapeTimeoutMilliseconds);
  decoder.timePassed(20);
  EXPECT_TRUE(decoder.keys.empty());
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), KeyDecoder::escapeTimeoutMilliseconds - 20);
  // 20 + 9 = 29 ms in all, one short of the limit.
  decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds - 21);
  EXPECT_TRUE(decoder.keys.empty());
  // Reaching the limit exactly, 30 ms, is enough to decide.
  decoder.timePassed(1);
  EXPECT_EQ(taken(decoder), Keys{ch('\x1b')});
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), -1);
}

// How long each kind of unfinished input waits for the rest, and what the
// bytes give when that time has passed with nothing more.
struct HeldCase {
  const char* what;
  std::string bytes;
  // The full wait expected right after feeding, before any time has passed.
  int timeout;
  Keys atTimeout;
};

// A timeout does not always drop everything. "\x1b\x1b[1" first looks like rxvt's Alt before a
// sequence; when it is cut short, the first ESC becomes the Escape key, and the remaining "\x1b[1"
// is then dropped without a key.
const std::vector<HeldCase> heldCases = {
    {"lone Escape", "\x1b", KeyDecoder::escapeTimeoutMilliseconds, {ch('\x1b')}},
    {"two Escapes", "\x1b\x1b", KeyDecoder::escapeTimeoutMilliseconds, {ch('\x1b'), ch('\x1b')}},
    {"ESC [", "\x1b[", KeyDecoder::sequenceTimeoutMilliseconds, {}},
    {"ESC [ with parameters", "\x1b[1;5", KeyDecoder::sequenceTimeoutMilliseconds, {}},
    {"ESC O", "\x1bO", KeyDecoder::sequenceTimeoutMilliseconds, {ext(24)}},
    {"rxvt Alt, ESC ESC [", "\x1b\x1b[1", KeyDecoder::sequenceTimeoutMilliseconds, {ch('\x1b')}},
    {"first byte of e acute", "\xc3", KeyDecoder::characterTimeoutMilliseconds, {}},
    {"two bytes of an emoji", "\xf0\x9f", KeyDecoder::characterTimeoutMilliseconds, {}},
    {"Alt with the first byte of e acute", "\x1b\xc3", KeyDecoder::characterTimeoutMilliseconds, {}},
};

TEST(KeyDecoder, UnfinishedInputWaitsAsLongAsItsKindNeeds) {
  for (const HeldCase& c : heldCases) {
    KeyDecoder decoder;
    decoder.feed(c.bytes);
    EXPECT_EQ(decoder.millisecondsUntilTimeout(), c.timeout) << c.what;
    decoder.timePassed(c.timeout - 1);
    EXPECT_TRUE(decoder.keys.empty()) << c.what;
    EXPECT_EQ(decoder.millisecondsUntilTimeout(), 1) << c.what;
    decoder.timePassed(1);
    EXPECT_EQ(taken(decoder), c.atTimeout) << c.what;
    EXPECT_EQ(decoder.millisecondsUntilTimeout(), -1) << c.what << ": nothing is held any more";
    // A leftover byte would change the meaning of x: after a held ESC it would come out as Alt+X,
    // ext(45).
    decoder.feed("x");
    EXPECT_EQ(taken(decoder), Keys{ch('x')}) << c.what << ": the next key is read afresh";
  }
}

TEST(KeyDecoder, CharacterSplitAcrossSlowReadsIsKept) {
  // A remote link may deliver the bytes of one character far apart.
  KeyDecoder decoder;
  decoder.feed("\xe2");
  decoder.timePassed(KeyDecoder::characterTimeoutMilliseconds - 1);
  decoder.feed("\x95");
  decoder.timePassed(KeyDecoder::characterTimeoutMilliseconds - 1);
  EXPECT_TRUE(decoder.keys.empty());
  // The first byte completes the box character, 0xC9 in CP437; the second starts e acute and must
  // stay held after the finished character is removed.
  decoder.feed("\x94" "\xc3");
  // Longer than the escape and sequence timeouts, but only half of what a started character is
  // allowed.
  decoder.timePassed(500);
  decoder.feed("\xa9");
  EXPECT_EQ(taken(decoder), (Keys{ch('\xc9'), ch('\x82')}));
}

TEST(KeyDecoder, SequenceSplitAcrossSlowReadsIsKept) {
  KeyDecoder decoder;
  decoder.feed("\x1b[");
  decoder.timePassed(KeyDecoder::sequenceTimeoutMilliseconds - 1);
  decoder.feed("1;5");
  // The two waits add up to 598 ms, well over the 300 ms limit, so this holds only because each
  // feed sets the waiting time back to 0.
  decoder.timePassed(KeyDecoder::sequenceTimeoutMilliseconds - 1);
  decoder.feed("D");
  EXPECT_EQ(taken(decoder), Keys{ext(115)});
}

// ISO-8859-1: every byte is the Unicode character of the same number.
KeyDecoder latin1Decoder() {
  std::array<char32_t, 256> latin1{};
  for (std::size_t byte = 0; byte < latin1.size(); ++byte) latin1[byte] = static_cast<char32_t>(byte);
  // Handing over a code table is what switches the decoder from UTF-8 to one character per byte.
  return KeyDecoder(eightBitCharset(latin1).typedCodes);
}

TEST(KeyDecoder, EightBitSetGivesOneCharacterPerByteAtOnce) {
  KeyDecoder decoder = latin1Decoder();
  decoder.feed("\xe9" "\xc9" "\xa3" "\xc3");  // e acute, E acute, pound sign; A tilde is not in CP437
  EXPECT_EQ(taken(decoder), (Keys{ch('\x82'), ch('\x90'), ch('\x9c'), outside}));
  // Read as UTF-8, the last byte, 0xC3, would start a character and still be held here.
  EXPECT_EQ(decoder.millisecondsUntilTimeout(), -1);
  decoder.feed("\x9b" "a");  // a C1 control is no character either
  EXPECT_EQ(taken(decoder), (Keys{outside, ch('a')}));
  decoder.feed("\x1b\xe9" "b" "\x1b[A");  // Alt with e acute gives nothing; sequences stay as they are
  EXPECT_EQ(taken(decoder), (Keys{ch('b'), ext(72)}));
}

TEST(KeyDecoder, NewBytesRestartTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds - 1);
  // The ESC is 1 ms from being decided as Escape; this byte makes it the start of a sequence,
  // which has the longer limit.
  decoder.feed("[");
  decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds - 1);
  decoder.feed("A");
  EXPECT_EQ(taken(decoder), Keys{ext(72)});
}

TEST(KeyDecoder, TimeWithNothingHeldChangesNothing) {
  KeyDecoder decoder;
  // Idle time must not count against a later byte, or the ESC below would be decided at once.
  decoder.timePassed(1000);
  decoder.feed("\x1b");
  decoder.timePassed(KeyDecoder::escapeTimeoutMilliseconds - 1);
  EXPECT_TRUE(decoder.keys.empty());
}

TEST(KeyDecoder, OverlongSequenceIsDropped) {
  // A runaway parameter string is given up on, not held for ever.
  std::string bytes = "\x1b[" + std::string(100, '1');
  KeyDecoder decoder;
  decoder.feed(bytes);
  // The final byte has to come in a second feed, since the length limit applies only while none
  // has been seen. By now the 100 digits, over the limit of 32, are gone, so "~" is read as an
  // ordinary character before x.
  decoder.feed("~x");
  decoder.timePassed(allTimeoutsPassed);
  Keys keys = taken(decoder);
  // Stops the test here if there are no keys, because back() on an empty vector is undefined.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), ch('x'));
  // No extended key may come out of the broken sequence.
  for (const KeyText& key : keys) EXPECT_NE(key[0], '\0');
}

TEST(KeyDecoder, ResetDropsHeldBytesAndKeys) {
  KeyDecoder decoder;
  decoder.feed("a\x1b[");
  decoder.reset();
  // If "\x1b[" had survived the reset, this A would complete it and give Up; if the queue had, 'a'
  // would come first.
  decoder.feed("A");
  EXPECT_EQ(taken(decoder), Keys{ch('A')});
}

TEST(RedirectedKeys, OneByteAKeyAndZeroWithItsPartner) {
  std::deque<KeyText> keys;
  // The explicit length keeps the bytes after the zero; without it the string would end at "8".
  std::string bytes("8\0;\r\x1b", 5);
  takeRedirectedKeys(bytes, keys);
  // The semicolon is byte 59, so the pair is F1's scan code. ESC is a key at once here, with no
  // sequence to wait for.
  EXPECT_EQ(Keys(keys.begin(), keys.end()), (Keys{ch('8'), ext(';'), ch('\r'), ch('\x1b')}));
  EXPECT_TRUE(bytes.empty());
}

TEST(RedirectedKeys, ZeroWaitsForItsPartner) {
  std::deque<KeyText> keys;
  std::string bytes("x\0", 2);
  takeRedirectedKeys(bytes, keys);
  EXPECT_EQ(Keys(keys.begin(), keys.end()), Keys{ch('x')});
  EXPECT_EQ(bytes, std::string(1, '\0'));
  // H is 72, the scan code of Up; it joins the zero byte left over from the first call.
  bytes += "H";
  takeRedirectedKeys(bytes, keys);
  EXPECT_EQ(keys.back(), ext(72));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
