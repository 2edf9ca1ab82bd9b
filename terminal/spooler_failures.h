// What the print spooler's answers mean for the run: the state of a queue
// before a job, and the status of a refused job or write.
#pragma once

#include <optional>
#include <string_view>

#include "platform/failure.h"

// The failure that stops a job before it starts, from the queue's
// printer-is-accepting-jobs and its comma-separated printer-state-reasons;
// nothing when the queue can take the job now. Reasons with a -report or
// -warning suffix, and the queue's own states (paused, holding new jobs,
// connecting), do not stop a job. Out of paper, offline and timed out,
// and a jam or an open door or cover have messages of their own; every
// other error of the device is "Device I/O error".
Failure queueStateFailure(bool acceptingJobs, std::string_view stateReasons);

// The failure for an IPP status with which the spooler refused a job or a
// write.
FatalError refusalFailure(int ippStatus);
