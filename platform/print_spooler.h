// The system's print spooler as the printer sees it: one connection to the
// user's default print queue, and print jobs sent through it a byte at a
// time. Each operation gives nothing when it worked, or the failure that
// ends the run.
#pragma once

#include <optional>

#include "platform/failure.h"

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;

  // Connects to the spooler and finds the default queue, which must be
  // there and able to print now (a paused queue can: its jobs wait).
  virtual Failure open() = 0;
  // Starts a plain-text print job on the queue that open found.
  virtual Failure startJob() = 0;
  // Hands one byte of the sheet (code page 437) to the open job.
  virtual Failure writeByte(unsigned char byte) = 0;
  // Ends the open job; the queue prints it.
  virtual Failure finishJob() = 0;
  // Withdraws the open job, so that nothing of it is printed.
  virtual void cancelJob() = 0;
  // Drops the connection.
  virtual void close() = 0;
};

// The spooler the printer talks to. Until one is installed (main installs
// the system's), every open fails with "Device unavailable", so that no
// test can reach a real printer by accident.
PrintSpooler& printSpooler();
void setPrintSpooler(PrintSpooler* spooler);
