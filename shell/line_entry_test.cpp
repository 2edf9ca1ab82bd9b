#include "shell/line_entry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/console.h"
#include "testing/screen_testing.h"

namespace {

const KeyText home = extendedKey(71), up = extendedKey(72), left = extendedKey(75), right = extendedKey(77),
              insertKey = extendedKey(82), deleteKey = extendedKey(83), ctrlEnd = extendedKey(117);

// Key presses from pieces: an extended key is one press, every character
// of any other piece is one press.
std::vector<KeyText> keys(std::initializer_list<KeyText> pieces) {
  std::vector<KeyText> presses;
  for (const KeyText& piece : pieces) {
    if (piece.size() == 2 && piece[0] == '\0') {
      presses.push_back(piece);
    } else {
      for (char c : piece) presses.emplace_back(1, c);
    }
  }
  return presses;
}

int rowsReading(const Screen& screen, const std::string& text) {
  int count = 0;
  for (int row = 1; row <= screenRows; ++row) count += rowTrimmed(screen, row) == text ? 1 : 0;
  return count;
}

class LineEntryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    clearScreen();
  }

  void press(const std::vector<KeyText>& presses) {
    for (const KeyText& key : presses) headless.press(key);
  }

  RunResult read(LineKind kind) {
    return run([&] { value = inputLine(kind); });
  }

  LineValue value;
};

struct EntryCase {
  std::vector<KeyText> keys;
  LineKind kind;
  Number number;
  std::string text;
  int redos;  // "Redo from start" shown this often before the value came
  int refusals = 0;  // of which with "Overflow" or "Type mismatch"
};

TEST_F(LineEntryTest, KeySequencesAndTheValuesTheyGive) {
  constexpr LineKind number = LineKind::number, text = LineKind::text;
  const EntryCase cases[] = {
      {keys({"\r"}), number, 0, "", 0},
      {keys({"  12  \r"}), number, 12, "", 0},
      {keys({"1 8\r"}), number, 18, "", 0},
      {keys({"12 13\r"}), number, 1213, "", 0},
      {keys({"+5\r"}), number, 5, "", 0},
      {keys({"5.\r"}), number, 5, "", 0},
      {keys({".5\r"}), number, 0.5f, "", 0},
      {keys({"1e1\r"}), number, 10, "", 0},
      {keys({"12e\r"}), number, 12, "", 0},
      {keys({"&H12\r"}), number, 18, "", 0},
      {keys({"3%\r"}), number, 3, "", 0},
      {keys({"&\r"}), number, 0, "", 0},
      {keys({"12,3\r1\r"}), number, 1, "", 1},
      {keys({"abc\r7\r"}), number, 7, "", 1},
      {keys({"12abc\r\r"}), number, 0, "", 1},
      {keys({"3.5%\r1E40\r2\r"}), number, 2, "", 2, 2},
      {keys({"13", left, "2\r"}), number, 12, "", 0},
      {keys({"12", home, insertKey, "3\r"}), number, 312, "", 0},
      {keys({"12", up, "\b5\r"}), number, 15, "", 0},
      {keys({"999\x1b" "4\r"}), number, 4, "", 0},
      {keys({"1234", home, right, ctrlEnd, "\r"}), number, 1, "", 0},
      {keys({"12", home, deleteKey, "\r"}), number, 2, "", 0},
      {keys({"   BOB  \r"}), text, 0, "BOB", 0},
      {keys({"\"  BOB, JR \"\r"}), text, 0, "  BOB, JR ", 0},
      {keys({"SMITH, JOHN\rSMITH\r"}), text, 0, "SMITH", 1},
      {keys({"\r"}), text, 0, "", 0},
      {keys({"Bob\r"}), text, 0, "Bob", 0},
      {keys({"A\tB\r"}), text, 0, "A       B", 0},
      {keys({"AB", right, right, "C\r"}), text, 0, "AB  C", 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const EntryCase& c = cases[i];
    clearScreen();
    press(c.keys);
    value = {};
    RunResult result = read(c.kind);
    ASSERT_TRUE(result.returned);
    EXPECT_EQ(value.number, c.number);
    EXPECT_EQ(value.text, c.text);
    EXPECT_EQ(rowsReading(console.screen, "Redo from start"), c.redos);
    EXPECT_EQ(rowsReading(console.screen, "Overflow") + rowsReading(console.screen, "Type mismatch"), c.refusals);
    EXPECT_EQ(console.screen.cursorShape, CursorShape::hidden);
  }
}

TEST_F(LineEntryTest, RefusedWordShowsRedoFromStartAndAsksAgain) {
  moveCursor(5, 1);
  headless.type("abc\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 5), "? abc");
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Redo from start");
  EXPECT_EQ(rowText(screen, 8).substr(0, 2), "? ");
  EXPECT_EQ(rowTrimmed(screen, 9), "");
  EXPECT_EQ(screen.cursorRow, 8);
  EXPECT_EQ(screen.cursorColumn, 3);
  EXPECT_EQ(screen.cursorShape, CursorShape::underline);
}

TEST_F(LineEntryTest, OverflowIsNamedBeforeRedoFromStart) {
  moveCursor(5, 1);
  headless.type("1E40\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.keysExhausted);
  const Screen& screen = headless.waits.back();
  EXPECT_EQ(rowTrimmed(screen, 5), "? 1E40");
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Overflow");
  EXPECT_EQ(rowTrimmed(screen, 8), "Redo from start");
  EXPECT_EQ(rowText(screen, 9).substr(0, 2), "? ");
  EXPECT_EQ(screen.cursorRow, 9);
  EXPECT_EQ(screen.cursorColumn, 3);
}

TEST_F(LineEntryTest, AbcThenTwelveReadsTwelveAfterOneRedo) {
  moveCursor(5, 1);
  headless.type("abc\r12\r");
  RunResult result = read(LineKind::number);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(value.number, 12);
  const Screen& screen = console.screen;
  EXPECT_EQ(rowTrimmed(screen, 5), "? abc");
  EXPECT_EQ(rowTrimmed(screen, 6), "");
  EXPECT_EQ(rowTrimmed(screen, 7), "Redo from start");
  EXPECT_EQ(rowTrimmed(screen, 8), "? 12");
  EXPECT_EQ(screen.cursorRow, 9);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorShape, CursorShape::hidden);
}

}  // namespace
