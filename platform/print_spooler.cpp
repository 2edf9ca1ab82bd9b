/*
 * Holds one program-wide pointer to the spooler in use, which starts at a fallback object that
 * refuses every job step and is never null.
 */
#include "platform/print_spooler.h"

namespace {

class NoPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override { return FatalError::deviceUnavailable; }
  Failure startJob() override { return FatalError::deviceUnavailable; }
  Failure writeByte(unsigned char) override { return FatalError::deviceUnavailable; }
  Failure finishJob() override { return FatalError::deviceUnavailable; }
  void cancelJob() override {}
  void close() override {}
};

NoPrintSpooler noPrintSpooler;
PrintSpooler* currentSpooler = &noPrintSpooler;

}  // namespace

PrintSpooler& printSpooler() { return *currentSpooler; }

// Null brings the fallback back; ownership stays with the caller, so an installed spooler must
// outlive its use.
void setPrintSpooler(PrintSpooler* spooler) { currentSpooler = spooler != nullptr ? spooler : &noPrintSpooler; }
