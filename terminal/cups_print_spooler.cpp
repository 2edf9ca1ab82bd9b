#include "terminal/cups_print_spooler.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "terminal/cups_library.h"
#include "terminal/spooler_failures.h"
#include "terminal/spooler_process.h"

namespace {

// How long the spooler may take to accept the connection, to answer a
// request or to take a write before the printer counts as not ready. A
// spooler that has stopped answering would otherwise hold the program in a
// blocking network call for minutes. The library restarts this wait with
// every byte it gets, so each request with the whole of its answer, and
// each write, has a deadline of its own, a little longer, kept by running
// the client in a process of its own. The library's own new tries of a
// request (on a new connection) fall within that request's deadline.
constexpr int timeLimitMilliseconds = 4000;
constexpr std::chrono::milliseconds requestDeadline{4500};

// The most requests (connections included) one step makes: starting a
// later job that the spooler refuses at the document's start asks whether
// the queue answers, for its state, creates the job, starts the document,
// connects to see whether the spooler is still there, and withdraws the
// job on a connection of its own. Opening the queue makes 3, starting a
// job normally 3 or 4, a write or the finish 1, and 1 more after a
// refusal. No step of a print can last longer than these deadlines
// together: 7 x 4.5 s.
constexpr int mostRequestsPerStep = 7;

// Set when the spooler let the time limit pass. The request then fails
// whatever status the library reports: after a time-out it can even report
// the document as finished.
bool timedOut = false;

int giveUpWaiting(http_t*, void*) {
  timedOut = true;
  return 0;
}

// The program answers the spooler's questions itself: a queue that wants a
// password gets none, so the library never asks for one on the terminal,
// and the request is refused.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

bool requestSucceeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// A connection of the program's own to the spooler the user chose
// (CUPS_SERVER, client.conf), with the time limit on everything sent over
// it. A queue's advertised address (cupsConnectDest) can name another
// spooler than that one.
http_t* connectToSpooler(const CupsLibrary& cups) {
  spoolerRequestBegins();
  http_t* connection = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1,
                                    timeLimitMilliseconds, nullptr);
  if (connection == nullptr) {
    // The library keeps only the text of the system's error for a failed
    // connection (errno is gone by then).
    if (std::strcmp(cups.lastErrorString(), std::strerror(ETIMEDOUT)) == 0) timedOut = true;
    return nullptr;
  }
  cups.setTimeout(connection, timeLimitMilliseconds / 1000.0, giveUpWaiting, nullptr);
  return connection;
}

bool spoolerIsReachable(const CupsLibrary& cups) {
  http_t* probe = connectToSpooler(cups);
  if (probe == nullptr) return false;
  cups.close(probe);
  return true;
}

// Whether the spooler gives an answer that can be read at all, asked once
// with a small request (which queue is the spooler's default) before the
// library's own requests. The library sends a request again, on a new
// connection, whenever an answer cannot be read (a header line too long, a
// connection closed before its answer), with no end to the tries; a
// spooler that answers so is known here after one try, and the print ends
// at once. Any answer that can be read will do, a refusal included.
bool spoolerAnswersReadably(const CupsLibrary& cups, http_t* connection) {
  ipp_t* request = cups.newRequest(IPP_OP_CUPS_GET_DEFAULT);
  static const char* const wanted = "printer-name";
  cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, wanted);
  spoolerRequestBegins();
  http_status_t status = cups.sendRequest(connection, request, "/", cups.length(request));
  ipp_t* answer = nullptr;
  if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
    answer = cups.getResponse(connection, "/");
    status = cups.httpStatus(connection);
  }
  // A request taken (100 Continue, 200 OK) with no IPP answer, or no HTTP
  // status at all, is an answer that could not be read; an HTTP refusal
  // says why there is none.
  const bool readable = answer != nullptr || status >= HTTP_STATUS_MULTIPLE_CHOICES;
  cups.deleteMessage(answer);
  cups.deleteMessage(request);
  return readable;
}

// A refusal that names no cause of its own is a failure of the device
// unless the spooler has gone away meanwhile, which makes it unavailable.
FatalError failureOfRefusal(const CupsLibrary& cups, ipp_status_t status) {
  if (timedOut) return FatalError::deviceTimeout;
  FatalError failure = refusalFailure(status);
  if (failure == FatalError::deviceIoError && !spoolerIsReachable(cups)) {
    return timedOut ? FatalError::deviceTimeout : FatalError::deviceUnavailable;
  }
  return failure;
}

Failure failureOfQueueState(const CupsLibrary& cups, cups_dest_t* queue) {
  const char* accepting = cups.getOption("printer-is-accepting-jobs", queue->num_options, queue->options);
  const char* reasons = cups.getOption("printer-state-reasons", queue->num_options, queue->options);
  bool acceptingJobs = accepting == nullptr || std::strcmp(accepting, "false") != 0;
  return queueStateFailure(acceptingJobs, reasons != nullptr ? reasons : "");
}

class CupsPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    cups = cupsLibrary();
    // Without its client library the spooler cannot be reached at all.
    if (cups == nullptr) return FatalError::deviceUnavailable;
    cups->setPasswordCallback(noPassword, nullptr);
    timedOut = false;
    connection = connectToSpooler(*cups);
    if (connection == nullptr) return timedOut ? FatalError::deviceTimeout : FatalError::deviceUnavailable;
    const bool readable = spoolerAnswersReadably(*cups, connection);
    if (readable && !timedOut) {
      spoolerRequestBegins();
      queue = cups->getNamedDest(connection, nullptr, nullptr);
    }
    Failure failure;
    if (timedOut) {
      failure = FatalError::deviceTimeout;
    } else if (queue == nullptr) {
      failure = FatalError::deviceUnavailable;  // no answer that can be read, or no default queue
    } else {
      failure = failureOfQueueState(*cups, queue);
    }
    if (failure) {
      close();
      return failure;
    }
    stateIsFresh = true;
    return std::nullopt;
  }

  Failure startJob() override {
    if (Failure failure = checkQueueAgain()) return failure;
    if (info == nullptr) {
      spoolerRequestBegins();
      info = cups->copyDestInfo(connection, queue);
      if (timedOut || info == nullptr) return failureOfRefusal(*cups, cups->lastError());
    }
    spoolerRequestBegins();
    ipp_status_t created = cups->createDestJob(connection, queue, info, &jobId, "QUARTOK", 0, nullptr);
    if (timedOut || jobId == 0) {
      return failureOfRefusal(*cups, requestSucceeded(created) ? IPP_STATUS_ERROR_INTERNAL : created);
    }
    spoolerRequestBegins();
    http_status_t started = cups->startDestDocument(connection, queue, info, jobId, "character sheet",
                                                    CUPS_FORMAT_TEXT, 0, nullptr, 1);
    if (timedOut || started != HTTP_STATUS_CONTINUE) {
      FatalError failure = failureOfRefusal(*cups, cups->lastError());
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
    spoolerRequestBegins();
    http_status_t status = cups->writeRequestData(connection, bytes.data(), bytes.size());
    if (!timedOut && status == HTTP_STATUS_CONTINUE) return std::nullopt;
    // A write that failed on the connection leaves no status of its own
    // (what the library holds then is stale).
    if (status == HTTP_STATUS_ERROR) return failureOfRefusal(*cups, IPP_STATUS_ERROR_INTERNAL);
    return failureOfRefusal(*cups, cups->lastError());
  }

  Failure finishJob() override {
    spoolerRequestBegins();
    ipp_status_t status = cups->finishDestDocument(connection, queue, info);
    // A job that failed here stays known, so that closing cancels it.
    if (timedOut || !requestSucceeded(status)) return failureOfRefusal(*cups, status);
    jobId = 0;
    return std::nullopt;
  }

  void cancelJob() override {
    if (jobId == 0) return;
    // A spooler that let the time limit pass would only let it pass again;
    // the job it holds stays incomplete and is never printed.
    if (!timedOut) {
      // The main connection is in the middle of sending the document, so
      // the cancel goes over a connection of its own.
      http_t* side = connectToSpooler(*cups);
      if (side != nullptr) {
        spoolerRequestBegins();
        (void)cups->cancelDestJob(side, queue, jobId);
        cups->close(side);
      }
    }
    jobId = 0;
  }

  void close() override {
    if (cups == nullptr) return;
    cups->freeDestInfo(info);
    info = nullptr;
    if (queue != nullptr) cups->freeDests(1, queue);
    queue = nullptr;
    cups->close(connection);
    connection = nullptr;
    jobId = 0;
  }

 private:
  // Every job after the first looks at the queue again: it may have run
  // out of paper or stopped taking jobs since. The question goes over the
  // program's own connection: the library's lookup of a queue by name,
  // when it fails, goes on to search on a connection without the time
  // limit.
  Failure checkQueueAgain() {
    if (stateIsFresh) {
      stateIsFresh = false;
      return std::nullopt;
    }
    const char* uri = cups->getOption("printer-uri-supported", queue->num_options, queue->options);
    std::string queueUri = uri != nullptr ? uri : std::string("ipp://localhost/printers/") + queue->name;
    ipp_t* request = cups->newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queueUri.c_str());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state-reasons"};
    cups->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const bool readable = spoolerAnswersReadably(*cups, connection);
    ipp_t* answer = nullptr;
    if (readable && !timedOut) {
      spoolerRequestBegins();
      answer = cups->doRequest(connection, request, "/");
    } else {
      cups->deleteMessage(request);
    }
    Failure failure;
    if (timedOut) {
      failure = FatalError::deviceTimeout;
    } else if (!readable) {
      // As a write that fails on the connection.
      failure = failureOfRefusal(*cups, IPP_STATUS_ERROR_INTERNAL);
    } else if (answer == nullptr) {
      failure = failureOfRefusal(*cups, cups->lastError());
    } else if (!requestSucceeded(cups->statusCode(answer))) {
      failure = failureOfRefusal(*cups, cups->statusCode(answer));
    } else {
      failure = failureOfQueueAnswer(answer);
    }
    cups->deleteMessage(answer);
    return failure;
  }

  Failure failureOfQueueAnswer(ipp_t* attributes) {
    ipp_attribute_t* accepting = cups->findAttribute(attributes, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* reasons = cups->findAttribute(attributes, "printer-state-reasons", IPP_TAG_KEYWORD);
    std::string reasonList;
    for (int i = 0; i < cups->count(reasons); ++i) {
      if (i > 0) reasonList += ',';
      reasonList += cups->getString(reasons, i, nullptr);
    }
    return queueStateFailure(accepting == nullptr || cups->getBoolean(accepting, 0) != 0, reasonList);
  }

  const CupsLibrary* cups = nullptr;
  http_t* connection = nullptr;
  cups_dest_t* queue = nullptr;
  cups_dinfo_t* info = nullptr;
  int jobId = 0;
  bool stateIsFresh = false;
};

// Without its client library the spooler cannot be reached at all.
Failure loadClientLibrary() { return cupsLibrary() != nullptr ? Failure() : FatalError::deviceUnavailable; }

}  // namespace

PrintSpooler& cupsPrintSpooler() {
  static CupsPrintSpooler client;
  static SpoolerProcess spooler(client, requestDeadline, loadClientLibrary, mostRequestsPerStep);
  return spooler;
}
