/*
 * Checks the printer's rules for columns, line ends, jobs and closing against a recording spooler.
 * Bytes go in through send, items through the shared output functions, and sent gives back what
 * the spooler received. The tests use the global printer and rely on it starting at column 0
 * without a connection.
 */
#include "sheet/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/printer_testing.h"

namespace {

class PrinterRulesTest : public PrinterTest {
 protected:
  void send(const std::string& bytes) {
    // The cast keeps bytes above 127 from arriving as negative values.
    for (char c : bytes) printer.sendByte(static_cast<unsigned char>(c));
  }
  std::string sent() const { return spooler.allBytes(); }
};

TEST_F(PrinterRulesTest, FirstByteOpensTheConnectionAndStartsAJob) {
  EXPECT_EQ(spooler.opens, 0);
  printer.sendByte('A');
  EXPECT_EQ(spooler.opens, 1);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(sent(), "A");
  EXPECT_EQ(printer.column, 1);
}

TEST_F(PrinterRulesTest, CarriageReturnGoesOutWithALineFeed) {
  send("AB\r");
  EXPECT_EQ(sent(), "AB\r\n");
  EXPECT_EQ(printer.column, 0);
}

TEST_F(PrinterRulesTest, LineEndIsAlwaysCrLfEvenAtColumnZero) {
  printer.endLine();
  printer.endLine();
  EXPECT_EQ(sent(), "\r\n\r\n");
  EXPECT_EQ(printer.column, 0);
}

TEST_F(PrinterRulesTest, ControlBytesPassUnchangedAndBackspaceStepsBack) {
  send("AB\bC\n\a");
  EXPECT_EQ(sent(), "AB\bC\n\a");
  // A and B give 2, the backspace 1 and C 2 again; the line feed and the bell leave the column
  // alone.
  EXPECT_EQ(printer.column, 2);
  send("\b\b\b");
  EXPECT_EQ(printer.column, 0);  // never below 0
}

TEST_F(PrinterRulesTest, EightiethCharacterEndsTheLineByItself) {
  send(std::string(79, 'x') + "\a");  // a bell takes no column
  EXPECT_EQ(printer.column, 79);
  send("\x82");  // a character of code page 437 takes one column
  EXPECT_EQ(sent(), std::string(79, 'x') + "\a\x82\r\n");
  EXPECT_EQ(printer.column, 0);
}

TEST_F(PrinterRulesTest, AnItemThatDoesNotFitStartsOnTheNextLine) {
  send(std::string(77, 'x'));
  printNumber(printer, 15);  // " 15 " needs four columns, three are left
  EXPECT_EQ(sent(), std::string(77, 'x') + "\r\n 15 ");
  EXPECT_EQ(printer.column, 4);
}

TEST_F(PrinterRulesTest, AnItemThatFitsExactlyIsFollowedByTheAutomaticLineEnd) {
  // The 76 characters and the four of " 15 " make exactly 80.
  send(std::string(76, 'x'));
  printNumber(printer, 15);
  EXPECT_EQ(sent(), std::string(76, 'x') + " 15 \r\n");
  EXPECT_EQ(printer.column, 0);
}

TEST_F(PrinterRulesTest, AnEmptyTextNeverEndsTheLine) {
  // One column is left, and an empty text needs none of it.
  send(std::string(80 - 1, 'x'));
  printText(printer, "");
  EXPECT_EQ(printer.column, 79);
  EXPECT_EQ(sent(), std::string(79, 'x'));
}

TEST_F(PrinterRulesTest, CloseCancelsAnOpenJobAndClosesTheConnection) {
  send("HALF");
  closePrinter();
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_TRUE(spooler.jobs[0].cancelled);
  EXPECT_FALSE(spooler.connected);
  EXPECT_EQ(printer.column, 4);  // the column survives the closing
}

TEST_F(PrinterRulesTest, CloseWithoutAConnectionDoesNothing) {
  closePrinter();
  // Nothing was sent, so both flags are still false and the spooler is not called.
  EXPECT_EQ(spooler.closes, 0);
  EXPECT_EQ(spooler.opens, 0);
}

TEST_F(PrinterRulesTest, FinishedJobIsNotCancelledAndTheNextByteStartsANewOne) {
  send("ONE\r");
  // Clears the job flag, so the next byte starts a second job on the same connection.
  printer.finishJob();
  send("TWO\r");
  printer.finishJob();
  closePrinter();
  ASSERT_EQ(spooler.jobs.size(), 2u);
  EXPECT_EQ(spooler.jobs[0].bytes, "ONE\r\n");
  EXPECT_EQ(spooler.jobs[1].bytes, "TWO\r\n");
  EXPECT_FALSE(spooler.jobs[0].cancelled);
  EXPECT_FALSE(spooler.jobs[1].cancelled);
  EXPECT_EQ(spooler.opens, 1);
}

}  // namespace
