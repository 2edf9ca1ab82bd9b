/*
 * Passes print jobs to the page's script, one byte at a time, through Module.page. An empty
 * Failure means success; opening and finishing ask the page for an answer and return
 * deviceUnavailable when it is 0, while the other steps report success without asking.
 */
#include "web/browser_print_spooler.h"

#include <emscripten.h>

// The page keeps the job's bytes and shows them when the job ends.
EM_JS(int, pagePrinterAvailable, (), { return Module.page.printerAvailable() ? 1 : 0; });
EM_JS(void, pageStartPrintJob, (), { Module.page.startPrintJob(); });
EM_JS(void, pagePrintByte, (int byte), { Module.page.printByte(byte); });
EM_JS(int, pageFinishPrintJob, (), { return Module.page.finishPrintJob() ? 1 : 0; });
EM_JS(void, pageCancelPrintJob, (), { Module.page.cancelPrintJob(); });

namespace {

class BrowserPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    if (pagePrinterAvailable() == 0) return FatalError::deviceUnavailable;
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
    if (pageFinishPrintJob() == 0) return FatalError::deviceUnavailable;
    return {};
  }
  void cancelJob() override { pageCancelPrintJob(); }
  // open() only queries the page and acquires nothing, so there is nothing to release.
  void close() override {}
};

BrowserPrintSpooler spooler;

}  // namespace

PrintSpooler& browserPrintSpooler() { return spooler; }
