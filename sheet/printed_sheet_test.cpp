/*
 * Runs the printing command against a recording spooler and compares the bytes, the jobs and the
 * connection with what is expected. Successful runs check the line layout, the wrapping at 80
 * columns and the reuse of one connection for several jobs. Failing runs make the spooler refuse a
 * chosen step, then check the exit status, the report and the fate of the job. The shared `record`
 * is the input throughout, and several tests confirm that printing leaves it unchanged.
 */
#include "sheet/printed_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/call_sites.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/fatal_error.h"
#include "shell/keys.h"
#include "sheet/printer.h"
#include "shell/program_end.h"
#include "testing/expected_screens.h"
#include "testing/hero_character.h"
#include "testing/printer_testing.h"

namespace {

using Lines = std::vector<std::string>;

class PrintedSheetTest : public PrinterTest {
 protected:
  // Prints one sheet, answering the closing prompt with Enter.
  RunResult printSheet() {
    // Queued before the run, so after a printer failure it is still in the queue, which shows that
    // the prompt was never reached.
    headless.type("\r");
    return run(printCharacterSheet);
  }

  void useHero() { record = heroCharacter(); }
};

TEST_F(PrintedSheetTest, HeroPrintsAsOneJobOfFourteenLines) {
  useHero();
  CharacterRecord before = record;
  RunResult result = printSheet();
  EXPECT_TRUE(result.returned);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  const RecordedJob& job = spooler.jobs[0];
  EXPECT_TRUE(job.finished);
  EXPECT_FALSE(job.cancelled);
  // The size counts line ends and trailing blanks too, which a look at the lines alone could miss.
  EXPECT_EQ(job.bytes.size(), 202u);
  EXPECT_EQ(printedLines(job.bytes), heroSheetLines);
  EXPECT_EQ(spooler.opens, 1);
  EXPECT_TRUE(spooler.connected);  // the connection stays open for later sheets
  EXPECT_EQ(record, before);
}

TEST_F(PrintedSheetTest, StartUpSheetPrintsWithoutAskingForAName) {
  RunResult result = printSheet();
  EXPECT_TRUE(result.returned);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  // An empty record still prints all its labels. Unlike the sheet on screen, this one does not ask
  // for a missing name first.
  EXPECT_EQ(printedLines(spooler.jobs[0].bytes), startUpSheetLines);
  EXPECT_EQ(record, CharacterRecord{});
}

struct StrengthCase {
  Number strength;
  Number exceptionalStrength;
  const char* line;
};

class PrintedStrengthTest : public PrintedSheetTest, public testing::WithParamInterface<StrengthCase> {};

TEST_P(PrintedStrengthTest, ExceptionalStrengthOnlyWithEighteen) {
  record.strength = GetParam().strength;
  record.exceptionalStrength = GetParam().exceptionalStrength;
  (void)printSheet();
  ASSERT_EQ(spooler.jobs.size(), 1u);
  Lines lines = printedLines(spooler.jobs[0].bytes);
  ASSERT_EQ(lines.size(), 14u);
  // The strength is the fifth line, after name, race, class and armor class.
  EXPECT_EQ(lines[4], GetParam().line);
}

// The cases surround the exact comparison with 18: a zero still prints after the slash, while 17
// and 18.5 drop the exceptional score although one is set. Both blanks at the end belong to the
// line.
INSTANTIATE_TEST_SUITE_P(Strengths, PrintedStrengthTest,
                         testing::Values(StrengthCase{18, 0, "STRENGTH 18 / 0  "},
                                         StrengthCase{18, 100, "STRENGTH 18 / 100  "},
                                         StrengthCase{15, 50, "STRENGTH 15  "},
                                         StrengthCase{17, 99, "STRENGTH 17  "},
                                         StrengthCase{18.5, 50, "STRENGTH 18.5  "}));

TEST_F(PrintedSheetTest, HundredCharacterNameWrapsAtEightyAndTakesFifteenLines) {
  // Two different letters make the place of the break visible.
  record.name = std::string(80, 'A') + std::string(20, 'B');
  (void)printSheet();
  ASSERT_EQ(spooler.jobs.size(), 1u);
  Lines lines = printedLines(spooler.jobs[0].bytes);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], std::string(80, 'A'));
  EXPECT_EQ(lines[1], std::string(20, 'B'));
  // From the race on, the sheet must equal the start-up sheet without its name line, so the longer
  // name only pushes the rest down.
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), Lines(startUpSheetLines.begin() + 1, startUpSheetLines.end()));
}

// The sheet as bytes in memory (the page's "Printed sheet as text") is
// what a print sends, long lines wrapped alike, and reaches no printer.
TEST_F(PrintedSheetTest, TheSheetsBytesInMemoryAreThoseOfItsPrint) {
  CharacterRecord longName;
  longName.name = std::string(80, 'A') + std::string(20, 'B');
  CharacterRecord longRace = heroCharacter();
  // "RACE " takes 5 of the 80 columns and leaves 75, so 76 characters force the race onto a line
  // of its own.
  longRace.race = std::string(76, 'R');
  // A full sheet, an empty one, a name split at the edge and a race moved down whole: together
  // they pass through both ways of wrapping.
  for (const CharacterRecord& character : {heroCharacter(), CharacterRecord{}, longName, longRace}) {
    SCOPED_TRACE(character.name);
    // Earlier rounds of the loop have printed already, so only an unchanged total shows that
    // building the bytes sent nothing.
    const std::size_t printedBefore = spooler.allBytes().size();
    const std::string bytes = printedSheetBytes(character);
    EXPECT_EQ(spooler.allBytes().size(), printedBefore);
    record = character;
    (void)printSheet();
    ASSERT_FALSE(spooler.jobs.empty());
    EXPECT_EQ(bytes, spooler.jobs.back().bytes);
  }
  // Four prints share a single connection.
  EXPECT_EQ(spooler.opens, 1);
}

TEST_F(PrintedSheetTest, EightyCharacterNameIsFollowedByAnEmptyLine) {
  record.name = std::string(80, 'N');
  (void)printSheet();
  ASSERT_EQ(spooler.jobs.size(), 1u);
  Lines lines = printedLines(spooler.jobs[0].bytes);
  // One line more than usual: the name fills its line, which ends there, and the line end that
  // follows then makes an empty one. On the screen a name of 80 characters adds no row.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], record.name);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "RACE ");
}

TEST_F(PrintedSheetTest, RaceOfSeventyFiveFillsTheLineAndOfSeventySixStartsANewOne) {
  record.race = std::string(75, 'R');
  (void)printSheet();
  record.race = std::string(76, 'S');
  (void)printSheet();
  ASSERT_EQ(spooler.jobs.size(), 2u);

  Lines fits = printedLines(spooler.jobs[0].bytes);
  ASSERT_EQ(fits.size(), 15u);
  // 5 + 75 = 80 fills the line exactly, so an empty line follows, as after a name of 80
  // characters.
  EXPECT_EQ(fits[1], "RACE " + std::string(75, 'R'));
  EXPECT_EQ(fits[2], "");
  EXPECT_EQ(fits[3], "CLASS ");

  Lines tooLong = printedLines(spooler.jobs[1].bytes);
  ASSERT_EQ(tooLong.size(), 15u);
  // The label stays behind alone with its blank. The 76 characters do not fill their own line, so
  // no empty line comes after them.
  EXPECT_EQ(tooLong[1], "RACE ");
  EXPECT_EQ(tooLong[2], std::string(76, 'S'));
  EXPECT_EQ(tooLong[3], "CLASS ");
}

TEST_F(PrintedSheetTest, TwoSheetsInOneRunAreTwoJobsOnOneConnection) {
  useHero();
  (void)printSheet();
  // Only the name differs from the first sheet, so every other line must come out the same.
  record.name = "SECOND";
  RunResult result = printSheet();
  EXPECT_TRUE(result.returned);
  ASSERT_EQ(spooler.jobs.size(), 2u);
  EXPECT_EQ(spooler.opens, 1);
  EXPECT_TRUE(spooler.jobs[0].finished);
  EXPECT_TRUE(spooler.jobs[1].finished);
  Lines second = heroSheetLines;
  second[0] = "SECOND";
  EXPECT_EQ(printedLines(spooler.jobs[1].bytes), second);
  // Nothing between the sheets: the second follows the first directly.
  EXPECT_EQ(spooler.allBytes().size(), 202u + 204u);
}

TEST_F(PrintedSheetTest, CodePage437NameCountsOneColumnPerCharacter) {
  // 80 box-drawing characters fill the line exactly, as on the screen.
  record.name = std::string(80, '\xC4');
  (void)printSheet();
  ASSERT_EQ(spooler.jobs.size(), 1u);
  Lines lines = printedLines(spooler.jobs[0].bytes);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], record.name);
  // The same empty line as after 80 letters, so these bytes above 127 are counted one column each.
  EXPECT_EQ(lines[1], "");
}

// A printer failure ends the run at once: what was sent before it went to
// the job, the job is cancelled rather than printed half, and nothing more
// is shown or read.
TEST_F(PrintedSheetTest, FailureMidSheetEndsTheRunAndCancelsTheJob) {
  useHero();
  // With output redirected, the report goes to standard output, where its exact text can be
  // compared.
  headless.outputConsole = false;
  spooler.writeFailure = FatalError::outOfPaper;
  // The spooler takes 30 of the sheet's 202 bytes and then fails, so the failure falls in the
  // middle of the job.
  spooler.failWriteAt = 30;
  RunResult result = printSheet();
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  // The bytes accepted before the failure must be the exact start of the sheet, with none lost or
  // repeated.
  EXPECT_EQ(spooler.jobs[0].bytes, printedBytes(heroSheetLines).substr(0, 30));
  EXPECT_TRUE(spooler.jobs[0].cancelled);
  EXPECT_FALSE(spooler.jobs[0].finished);
  EXPECT_EQ(spooler.closes, 1);
  EXPECT_EQ(headless.standardOutput,
            "\r\n" + reportLine(FatalError::outOfPaper, callSites::printerWrite) + "\r\n");
  // The same output as in the check above, but with the message and the call site spelled out, so
  // that a wrong value in either table cannot agree with itself.
  EXPECT_EQ(headless.standardOutput, redirectedReport("Out of paper", "6000:0020"));
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 1), "");  // no prompt
  EXPECT_EQ(headless.keys.size(), 1u);                // the Enter was never read
}

struct StepFailureCase {
  // Selects the failure to inject and also serves as the name of the test case.
  const char* step;
  CallSite site;
};

class PrinterStepFailureTest : public PrintedSheetTest, public testing::WithParamInterface<StepFailureCase> {};

TEST_P(PrinterStepFailureTest, EndsTheRunWithTheStepsCallSite) {
  // Made a std::string so that the comparisons below compare the text and not the pointers.
  std::string step = GetParam().step;
  if (step == "open") spooler.openFailure = FatalError::deviceUnavailable;
  if (step == "start") spooler.startFailure = FatalError::deviceUnavailable;
  if (step == "finish") spooler.finishFailure = FatalError::deviceUnavailable;
  headless.outputConsole = false;
  RunResult result = printSheet();
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  EXPECT_EQ(headless.standardOutput,
            "\r\n" + reportLine(FatalError::deviceUnavailable, GetParam().site) + "\r\n");
  // Only this step fails after the lines have gone out; a failure to open or to start comes before
  // any job exists.
  if (step == "finish") {
    // All fourteen lines were sent, but the job never completed: withdrawn.
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(printedLines(spooler.jobs[0].bytes), startUpSheetLines);
    EXPECT_TRUE(spooler.jobs[0].cancelled);
  } else {
    EXPECT_TRUE(spooler.jobs.empty());  // nothing before the failure
  }
  // Holds for all three steps: whether the connection never opened or was in use, the fatal end
  // leaves none behind.
  EXPECT_FALSE(spooler.connected);
}

// The last argument names each case after its step. GoogleTest wants such names unique and made of
// letters, digits or underscores, so a new step must keep to that.
INSTANTIATE_TEST_SUITE_P(Steps, PrinterStepFailureTest,
                         testing::Values(StepFailureCase{"open", callSites::printerOpen},
                                         StepFailureCase{"start", callSites::printerJobStart},
                                         StepFailureCase{"finish", callSites::printerJobFinish}),
                         [](const testing::TestParamInfo<StepFailureCase>& param) { return std::string(param.param.step); });

TEST_F(PrintedSheetTest, OpenFailureAtTheConsoleReportsBelowTheClearedScreen) {
  spooler.openFailure = FatalError::deviceUnavailable;
  headless.endOfInputIsReported = true;  // the keys typed before are discarded
  RunResult result = run(printCharacterSheet);
  EXPECT_EQ(result.exitStatus, fatalExitStatus);
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 1), "");
  // Row 1 is empty because the report begins with a line end on the cleared screen; the message
  // then stands on row 2 and the key prompt on row 4.
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 2), reportText("Device unavailable", "6000:0010"));
  EXPECT_EQ(rowTrimmed(headless.lastFrame, 4), hitAnyKeyLine);
}

// The screen stays empty while the sheet is sent; then the prompt on row 1
// and a line entry whose text nothing keeps.
TEST_F(PrintedSheetTest, AfterPrintingThePromptWaitsForALineThatIsDiscarded) {
  useHero();
  CharacterRecord before = record;
  headless.type("NEW NAME\r");
  RunResult result = run(printCharacterSheet);
  EXPECT_TRUE(result.returned);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_TRUE(spooler.jobs[0].finished);  // printed before the prompt shows
  // Eight characters and the Enter.
  ASSERT_EQ(headless.waits.size(), 9u);    // one wait per key of the line
  const Screen& prompt = headless.waits[0];
  EXPECT_EQ(rowTrimmed(prompt, 1), "TO RETURN TO MAIN MENU, PRESS RETURN");
  EXPECT_EQ(rowText(prompt, 2).substr(0, 2), "? ");
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(rowTrimmed(prompt, row), "") << "row " << row;
  // The last wait comes before the Enter is read, so it shows the line complete.
  EXPECT_EQ(rowTrimmed(headless.waits.back(), 2), "? NEW NAME");
  EXPECT_EQ(record, before);
}

TEST_F(PrintedSheetTest, TheSheetGoesOutOnAnEmptyScreen) {
  // Something must be visible beforehand, or an empty screen later would not show that printing
  // cleared it.
  printLine("MAIN MENU");
  presentScreen();
  Screen shownAtOpen;
  // Copies the last frame presented at the moment the printer is opened, so a screen cleared in
  // memory but not yet presented would be caught.
  spooler.whenOpened = [&] { shownAtOpen = headless.lastFrame; };
  (void)printSheet();
  // Without an opening the callback would not have run, and the rows below would be read from an
  // untouched Screen.
  ASSERT_EQ(spooler.opens, 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowTrimmed(shownAtOpen, row), "") << "row " << row;
}

TEST_F(PrintedSheetTest, TheNormalEndClosesTheConnection) {
  (void)printSheet();
  ASSERT_TRUE(spooler.connected);
  // Printing leaves the connection open, so closing it falls to the end of the program.
  RunResult result = run(endProgram);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_FALSE(spooler.connected);
  EXPECT_EQ(spooler.closes, 1);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  // Closing the connection must not withdraw a job that was finished before.
  EXPECT_FALSE(spooler.jobs[0].cancelled);
}

}  // namespace
