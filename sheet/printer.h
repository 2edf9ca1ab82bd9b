// The printer as an output sink: lines of at most 80 characters, each ended
// with CR LF, sent a byte at a time to the system's print spooler. The
// connection opens at the first printed byte and stays open until the
// program ends; each sheet is one print job, started by its first byte and
// finished by finishJob.
#pragma once

#include "shell/output_sink.h"

class Printer final : public OutputSink {
 public:
  static constexpr int width = 80;
  // Printable characters sent since the last carriage return.
  int column = 0;
  bool connectionOpen = false;
  bool jobOpen = false;

  int roomLeft() const override { return width - column; }
  bool atLineStart() const override { return column == 0; }
  void putCharacter(unsigned char character) override { sendByte(character); }
  // The two bytes CR LF; column 0.
  void endLine() override;

  // Sends one byte, opening the connection and starting a job first when
  // needed, and ends the line by itself when it reaches the width.
  void sendByte(unsigned char byte);
  // Ends the sheet's print job, so that the spooler prints it now.
  void finishJob();
  void open();
  // Cancels a job that is still open (half a sheet is not printed) and
  // closes the connection.
  void close();

 private:
  void startJob();
  void writeByte(unsigned char byte);
};

extern Printer printer;

// The printer's closing step: runs however the program ends.
void closePrinter();
