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

void startPrinterJob() {
  if (SpoolerResult failure = printSpooler().startJob()) reportFatalError(*failure, callSites::printerJobStart);
  printer.jobOpen = true;
}

void writePrinterByte(unsigned char byte) {
  if (SpoolerResult failure = printSpooler().writeByte(byte)) reportFatalError(*failure, callSites::printerWrite);
}

}  // namespace

void Printer::putCharacter(unsigned char character) { sendPrinterByte(character); }

void Printer::endLine() { endPrinterLine(); }

void sendPrinterByte(unsigned char byte) {
  if (!printer.connectionOpen) openPrinter();
  if (!printer.jobOpen) startPrinterJob();
  if (byte >= 32) {
    ++printer.column;
  } else if (byte == carriageReturn) {
    printer.column = 0;
  } else if (byte == backspace && printer.column > 0) {
    --printer.column;
  }
  writePrinterByte(byte);
  if (byte == carriageReturn) writePrinterByte(lineFeed);
  if (byte >= 32 && printer.column >= Printer::width) sendPrinterByte(carriageReturn);
}

void endPrinterLine() { sendPrinterByte(carriageReturn); }

void finishPrinterJob() {
  if (!printer.jobOpen) return;
  if (SpoolerResult failure = printSpooler().finishJob()) reportFatalError(*failure, callSites::printerJobFinish);
  printer.jobOpen = false;
}

void openPrinter() {
  addClosingStep(closePrinter);
  if (SpoolerResult failure = printSpooler().open()) reportFatalError(*failure, callSites::printerOpen);
  printer.connectionOpen = true;
}

void closePrinter() {
  if (printer.jobOpen) {
    printSpooler().cancelJob();
    printer.jobOpen = false;
  }
  if (printer.connectionOpen) {
    printSpooler().close();
    printer.connectionOpen = false;
  }
}
