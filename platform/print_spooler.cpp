/*
 * Hands out the installed spooler, looked up afresh on each call, or a fallback object whose
 * operations report deviceUnavailable, so callers get a reference without testing for null.
 */
#include "platform/print_spooler.h"

#include "platform/installed_services.h"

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

}  // namespace

PrintSpooler& printSpooler() {
  if (installedServices.printSpooler == nullptr) return noPrintSpooler;
  return *installedServices.printSpooler;
}

// Only the pointer is kept; passing null brings the fallback back.
void setPrintSpooler(PrintSpooler* spooler) { installedServices.printSpooler = spooler; }
