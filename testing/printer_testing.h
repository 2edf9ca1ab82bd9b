// Helpers for tests of the printer: a print spooler that keeps every job's
// bytes and can be told to fail at a given step, and a fixture that installs
// it with a fresh printer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_spooler.h"
#include "testing/screen_testing.h"

struct RecordedJob {
  std::string bytes;
  bool finished = false;
  bool cancelled = false;
};

class RecordingPrintSpooler final : public PrintSpooler {
 public:
  std::vector<RecordedJob> jobs;
  int opens = 0;
  int closes = 0;
  bool connected = false;

  // Failures to give: at open, at the start of a job, at the write of byte
  // number failWriteAt (counted from 0 over the whole run), at the finish.
  Failure openFailure;
  Failure startFailure;
  Failure writeFailure;
  std::size_t failWriteAt = 0;
  Failure finishFailure;

  // Called at every open, before it answers.
  std::function<void()> whenOpened;

  // Every byte written, over all jobs.
  std::string allBytes() const;

  Failure open() override;
  Failure startJob() override;
  Failure writeByte(unsigned char byte) override;
  Failure finishJob() override;
  void cancelJob() override;
  void close() override;

 private:
  bool jobOpen() const { return !jobs.empty() && !jobs.back().finished && !jobs.back().cancelled; }
  std::size_t written = 0;
};

// The lines of a byte stream, split at every CR LF; a stream that does not
// end with CR LF gets its rest as a last line marked "(unended) ".
std::vector<std::string> printedLines(const std::string& bytes);

class PrinterTest : public ScreenTest {
 protected:
  // A fresh run (ScreenTest) with this spooler installed; ScreenTest's
  // TearDown removes it again.
  void SetUp() override;

  RecordingPrintSpooler spooler;
};
