/*
 * Passes each step of a print job straight on to the page and keeps no state; only open and
 * finishJob can fail, both as deviceUnavailable.
 */
#include "web/browser_print_spooler.h"

#include "web/page_contract.h"

// The page keeps the job's bytes and shows them when the job ends.
namespace {

class BrowserPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    if (!pagePrinterAvailable()) return FatalError::deviceUnavailable;
    return {};
  }
  Failure startJob() override {
    pageStartPrintJob();
    return {};
  }
  Failure writeByte(unsigned char byte) override {
    pagePrintByte(byte);
    return {};
  }
  Failure finishJob() override {
    if (!pageFinishPrintJob()) return FatalError::deviceUnavailable;
    return {};
  }
  void cancelJob() override { pageCancelPrintJob(); }
  // Nothing to release: open only asks whether the page can print and holds nothing.
  void close() override {}
};

BrowserPrintSpooler spooler;

}  // namespace

PrintSpooler& browserPrintSpooler() { return spooler; }
