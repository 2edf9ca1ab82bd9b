#include "platform/cups_print_spooler.h"

#include <cups/cups.h>

#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/spooler_failures.h"

namespace {

// All requests go over the library's own connection to the spooler
// (CUPS_HTTP_DEFAULT): it opens at the first request and stays open for the
// rest of the run. A queue's advertised address (cupsConnectDest) can name
// another spooler than the one the user chose.
http_t* const defaultConnection = CUPS_HTTP_DEFAULT;

bool requestSucceeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

bool spoolerIsReachable() {
  http_t* probe = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (probe == nullptr) return false;
  httpClose(probe);
  return true;
}

// A refusal that names no cause of its own is a failure of the device
// unless the spooler has gone away meanwhile, which makes it unavailable.
FatalError failureOfRefusal(ipp_status_t status) {
  FatalError failure = refusalFailure(status);
  if (failure == FatalError::deviceIoError && !spoolerIsReachable()) return FatalError::deviceUnavailable;
  return failure;
}

Failure failureOfQueueState(cups_dest_t* queue) {
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", queue->num_options, queue->options);
  const char* reasons = cupsGetOption("printer-state-reasons", queue->num_options, queue->options);
  bool acceptingJobs = accepting == nullptr || std::strcmp(accepting, "false") != 0;
  return queueStateFailure(acceptingJobs, reasons != nullptr ? reasons : "");
}

class CupsPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    queue = cupsGetNamedDest(defaultConnection, nullptr, nullptr);
    // No default queue, or no spooler to ask.
    if (queue == nullptr) return FatalError::deviceUnavailable;
    if (Failure failure = failureOfQueueState(queue)) {
      close();
      return failure;
    }
    stateIsFresh = true;
    return std::nullopt;
  }

  Failure startJob() override {
    if (Failure failure = checkQueueAgain()) return failure;
    if (info == nullptr) {
      info = cupsCopyDestInfo(defaultConnection, queue);
      if (info == nullptr) return failureOfRefusal(cupsLastError());
    }
    ipp_status_t created = cupsCreateDestJob(defaultConnection, queue, info, &jobId, "QUARTOK", 0, nullptr);
    if (jobId == 0) return failureOfRefusal(requestSucceeded(created) ? IPP_STATUS_ERROR_INTERNAL : created);
    http_status_t started = cupsStartDestDocument(defaultConnection, queue, info, jobId, "character sheet",
                                                  CUPS_FORMAT_TEXT, 0, nullptr, 1);
    if (started != HTTP_STATUS_CONTINUE) {
      FatalError failure = failureOfRefusal(cupsLastError());
      cancelJob();
      return failure;
    }
    return std::nullopt;
  }

  Failure writeByte(unsigned char byte) override {
    // The spooler's plain text is UTF-8; the sheet's bytes are code page
    // 437. ASCII passes unchanged.
    char cp437 = static_cast<char>(byte);
    std::string bytes = utf8FromCp437(std::string_view(&cp437, 1));
    http_status_t status = cupsWriteRequestData(defaultConnection, bytes.data(), bytes.size());
    if (status == HTTP_STATUS_CONTINUE) return std::nullopt;
    // A write that failed on the connection leaves no status of its own
    // (what the library holds then is stale).
    if (status == HTTP_STATUS_ERROR) return failureOfRefusal(IPP_STATUS_ERROR_INTERNAL);
    return failureOfRefusal(cupsLastError());
  }

  Failure finishJob() override {
    ipp_status_t status = cupsFinishDestDocument(defaultConnection, queue, info);
    // A job that failed here stays known, so that closing cancels it.
    if (!requestSucceeded(status)) return failureOfRefusal(status);
    jobId = 0;
    return std::nullopt;
  }

  void cancelJob() override {
    if (jobId == 0) return;
    // The library's connection is in the middle of sending the document, so
    // the cancel goes over a connection of its own.
    http_t* side = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (side != nullptr) {
      (void)cupsCancelDestJob(side, queue, jobId);
      httpClose(side);
    }
    jobId = 0;
  }

  void close() override {
    cupsFreeDestInfo(info);
    info = nullptr;
    if (queue != nullptr) cupsFreeDests(1, queue);
    queue = nullptr;
    jobId = 0;
  }

 private:
  // Every job after the first looks at the queue again: it may have run
  // out of paper or stopped taking jobs since.
  Failure checkQueueAgain() {
    if (stateIsFresh) {
      stateIsFresh = false;
      return std::nullopt;
    }
    cups_dest_t* now = cupsGetNamedDest(defaultConnection, queue->name, queue->instance);
    if (now == nullptr) return FatalError::deviceUnavailable;
    cupsFreeDests(1, queue);
    queue = now;
    return failureOfQueueState(queue);
  }

  cups_dest_t* queue = nullptr;
  cups_dinfo_t* info = nullptr;
  int jobId = 0;
  bool stateIsFresh = false;
};

}  // namespace

PrintSpooler& cupsPrintSpooler() {
  static CupsPrintSpooler spooler;
  return spooler;
}
