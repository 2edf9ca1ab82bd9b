// A print spooler's client run in a process of its own, started by open
// and ended by close. Each request the client makes of the spooler (a
// connection, a request with all of its answer, a write) has a deadline of
// its own, from the moment the client says it begins
// (spoolerRequestBegins), whatever the client library does meanwhile
// (reading an answer that never ends, connecting again and again); an
// operation that says nothing has one deadline. No operation lasts longer
// than its most requests' deadlines together. When a deadline passes, the
// process is ended and the operation fails with "Device timeout". What
// the process reads from the spooler never reaches the program's memory,
// and the process may use only so much.
#pragma once

#include <sys/types.h>

#include <chrono>

#include "platform/print_spooler.h"

class SpoolerProcess final : public PrintSpooler {
 public:
  // `client` is the spooler as the process speaks to it; it must outlive
  // this. `prepare`, when given, runs in the program before each process
  // starts (loading the client's library there once, so that every
  // process starts with it); its failure is open's. `deadline` is each
  // request's; `mostRequests` the most one operation of the client makes.
  SpoolerProcess(PrintSpooler& client, std::chrono::milliseconds deadline, Failure (*prepare)() = nullptr,
                 int mostRequests = 1)
      : client_(client), deadline_(deadline), prepare_(prepare), mostRequests_(mostRequests) {}
  ~SpoolerProcess() override { end(); }

  Failure open() override;
  Failure startJob() override;
  Failure writeByte(unsigned char byte) override;
  Failure finishJob() override;
  void cancelJob() override;
  void close() override;

 private:
  PrintSpooler& client_;
  std::chrono::milliseconds deadline_;
  Failure (*prepare_)();
  int mostRequests_;
  pid_t process_ = -1;  // none when not running
  int socket_ = -1;     // this side of the process's socket pair

  Failure request(char operation, unsigned char byte = 0);
  void end();
};

// Said by the client, inside its process, just before each request to the
// spooler: that request's deadline starts now. Elsewhere it does nothing.
void spoolerRequestBegins();
