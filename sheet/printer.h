// The printer as an output sink: lines of at most 80 characters, each ended
// with CR LF, sent a byte at a time to the system's print spooler. The
// connection opens at the first printed byte and stays open until the
// program ends; each sheet is one print job, started by its first byte and
// finished by finishJob.
#pragma once

#include <string>

#include "shell/output_sink.h"

// The printer's lines: at most 80 characters each, ended with CR LF, and
// ended by themselves when they reach the width; where the bytes go is the
// subclass's.
class PrinterLines : public OutputSink {
 public:
  static constexpr int width = 80;
  // Printable characters sent since the last carriage return.
  int column = 0;

  int roomLeft() const override { return width - column; }
  bool atLineStart() const override { return column == 0; }
  void putCharacter(unsigned char character) override { sendByte(character); }
  // The two bytes CR LF; column 0.
  void endLine() override;

  // Sends one byte, and ends the line by itself when it reaches the width.
  void sendByte(unsigned char byte);

 protected:
  // Called before each byte is counted and written.
  virtual void prepareByte() {}
  virtual void writeByte(unsigned char byte) = 0;
};

class Printer final : public PrinterLines {
 public:
  bool connectionOpen = false;
  bool jobOpen = false;

  // Ends the sheet's print job, so that the spooler prints it now.
  void finishJob();
  void open();
  // Cancels a job that is still open (half a sheet is not printed) and
  // closes the connection.
  void close();

 protected:
  // Opens the connection and starts a job first when needed.
  void prepareByte() override;
  void writeByte(unsigned char byte) override;

 private:
  void startJob();
};

// The bytes of printed lines, kept in memory.
class PrintedBytes final : public PrinterLines {
 public:
  std::string bytes;

 protected:
  void writeByte(unsigned char byte) override { bytes += static_cast<char>(byte); }
};

extern Printer printer;

// The printer's closing step: runs however the program ends.
void closePrinter();
