// Line entry in a real terminal: the refusal lines and the Ctrl+C break
// with its ending, as a terminal shows them.
#include <gtest/gtest.h>

#include "e2e/tmux_terminal.h"
#include "testing/expected_screens.h"

namespace {

TEST(LineEntryInTerminal, RefusedLineThenANumber) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("3");
  ASSERT_TRUE(terminal.waitForText("INPUT LEVEL"));
  terminal.sendText("1E40");
  terminal.sendKey("Enter");
  ASSERT_TRUE(terminal.waitForText("Redo from start"));
  TerminalScreen screen = terminal.screen();
  EXPECT_EQ(screen.rowText(2), "? 1E40");
  EXPECT_EQ(screen.rowText(3), "");
  EXPECT_EQ(screen.rowText(4), "Overflow");
  EXPECT_EQ(screen.rowText(5), "Redo from start");
  EXPECT_EQ(screen.rowText(6), "?");
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.cursorRow, 6);
  EXPECT_EQ(screen.cursorColumn, 3);
}

TEST(LineEntryInTerminal, CtrlCBreaksOffAfterTheTypedTextAndEndsWith130) {
  TmuxTerminal terminal;
  ASSERT_TRUE(terminal.waitForText("WHICH:"));
  terminal.sendText("5");
  ASSERT_TRUE(terminal.waitForText("INPUT NAME OF CHARACTER"));
  terminal.sendText("SIR ROBIN");
  terminal.sendKey("Home");  // the break moves to the end of the text first
  terminal.sendKey("C-c");
  ASSERT_TRUE(terminal.waitForText(hitAnyKeyLine));
  TerminalScreen screen = terminal.screen();
  EXPECT_EQ(screen.rowText(2), "? SIR ROBIN*Break*");
  EXPECT_EQ(screen.rowText(3), hitAnyKeyLine);
  EXPECT_FALSE(screen.cursorVisible);
  // Keys that arrive before the report's short moment are discarded: the
  // key goes once the report waits for it.
  ASSERT_TRUE(terminal.waitForKeyWait());
  terminal.sendText("x");
  EXPECT_EQ(terminal.waitForExit(), 130);
  EXPECT_EQ(terminal.terminalSettingsAfter(), terminal.terminalSettingsBefore());
  EXPECT_EQ(terminal.screen().rowText(2), "? SIR ROBIN*Break*");
}

}  // namespace
