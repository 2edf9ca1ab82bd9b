/*
 * Sends printed bytes to the print spooler and tracks the column, so that a full line breaks by
 * itself. Each byte first makes sure that the connection and a job are open. finishJob ends just
 * the job, close both.
 */
#include "sheet/printer.h"

#include "platform/print_spooler.h"
#include "shell/call_sites.h"
#include "shell/fatal_error.h"
#include "shell/program_end.h"

Printer printer;

namespace {

constexpr unsigned char backspace = 8;
constexpr unsigned char lineFeed = 10;
constexpr unsigned char carriageReturn = 13;

}  // namespace

void Printer::startJob() {
  if (Failure failure = printSpooler().startJob()) reportFatalError(*failure, callSites::printerJobStart);
  jobOpen = true;
}

void Printer::writeByte(unsigned char byte) {
  if (Failure failure = printSpooler().writeByte(byte)) reportFatalError(*failure, callSites::printerWrite);
}

void PrinterLines::endLine() { sendByte(carriageReturn); }

void PrinterLines::sendByte(unsigned char byte) {
  prepareByte();
  if (byte >= 32) {
    ++column;
  } else if (byte == carriageReturn) {
    column = 0;
  } else if (byte == backspace && column > 0) {
    --column;
  }
  writeByte(byte);
  if (byte == carriageReturn) writeByte(lineFeed);
  // The 80th character brings column to 80, so CR and LF follow at once and column is 0 again. The
  // nested call goes no deeper, as a carriage return is below 32.
  if (byte >= 32 && column >= width) sendByte(carriageReturn);
}

void Printer::prepareByte() {
  if (!connectionOpen) open();
  if (!jobOpen) startJob();
}

void Printer::finishJob() {
  if (!jobOpen) return;
  if (Failure failure = printSpooler().finishJob()) reportFatalError(*failure, callSites::printerJobFinish);
  jobOpen = false;
}

void Printer::open() {
  // Registered ahead of the attempt: if opening fails, connectionOpen is still false and close()
  // skips the spooler.
  addClosingStep(closePrinter);
  if (Failure failure = printSpooler().open()) reportFatalError(*failure, callSites::printerOpen);
  connectionOpen = true;
}

void Printer::close() {
  if (jobOpen) {
    printSpooler().cancelJob();
    jobOpen = false;
  }
  if (connectionOpen) {
    printSpooler().close();
    connectionOpen = false;
  }
}

void closePrinter() { printer.close(); }
