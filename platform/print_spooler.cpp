#include "platform/print_spooler.h"

namespace {

class NoPrintSpooler final : public PrintSpooler {
 public:
  SpoolerResult open() override { return FatalError::deviceUnavailable; }
  SpoolerResult startJob() override { return FatalError::deviceUnavailable; }
  SpoolerResult writeByte(unsigned char) override { return FatalError::deviceUnavailable; }
  SpoolerResult finishJob() override { return FatalError::deviceUnavailable; }
  void cancelJob() override {}
  void close() override {}
};

NoPrintSpooler noPrintSpooler;
PrintSpooler* currentSpooler = &noPrintSpooler;

}  // namespace

PrintSpooler& printSpooler() { return *currentSpooler; }

void setPrintSpooler(PrintSpooler* spooler) { currentSpooler = spooler != nullptr ? spooler : &noPrintSpooler; }
