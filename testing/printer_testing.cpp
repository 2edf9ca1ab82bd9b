/*
 * Records print jobs in memory and checks the order of calls: open, then jobs one at a time, then
 * close. A call out of order fails the test through a non-fatal expectation, and the run goes on.
 * The recorded bytes can then be split back into lines.
 */
#include "testing/printer_testing.h"

#include <gtest/gtest.h>

#include "sheet/printer.h"

std::string RecordingPrintSpooler::allBytes() const {
  std::string bytes;
  for (const RecordedJob& job : jobs) bytes += job.bytes;
  return bytes;
}

Failure RecordingPrintSpooler::open() {
  EXPECT_FALSE(connected) << "opened twice";
  ++opens;
  // Runs before openFailure is looked at, so the hook can still decide how this open ends.
  if (whenOpened) whenOpened();
  if (openFailure) return openFailure;
  connected = true;
  return std::nullopt;
}

Failure RecordingPrintSpooler::startJob() {
  EXPECT_TRUE(connected) << "job started without a connection";
  EXPECT_FALSE(jobOpen()) << "job started inside a job";
  if (startFailure) return startFailure;
  jobs.emplace_back();
  return std::nullopt;
}

Failure RecordingPrintSpooler::writeByte(unsigned char byte) {
  EXPECT_TRUE(jobOpen()) << "byte written outside a job";
  // Refused bytes are not counted: with failWriteAt 2, two bytes are kept and later writes keep
  // failing while writeFailure is set.
  if (writeFailure && written == failWriteAt) return writeFailure;
  ++written;
  if (jobOpen()) jobs.back().bytes += static_cast<char>(byte);
  return std::nullopt;
}

Failure RecordingPrintSpooler::finishJob() {
  EXPECT_TRUE(jobOpen()) << "finish without a job";
  // The job stays open after a failed finish, so it can still be cancelled.
  if (finishFailure) return finishFailure;
  if (jobOpen()) jobs.back().finished = true;
  return std::nullopt;
}

void RecordingPrintSpooler::cancelJob() {
  EXPECT_TRUE(jobOpen()) << "cancel without a job";
  if (jobOpen()) jobs.back().cancelled = true;
}

void RecordingPrintSpooler::close() {
  EXPECT_TRUE(connected) << "closed without a connection";
  ++closes;
  connected = false;
}

std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back("(unended) " + bytes.substr(start));
  return lines;
}

void PrinterTest::SetUp() {
  ScreenTest::SetUp();
  setPrintSpooler(&spooler);
}
