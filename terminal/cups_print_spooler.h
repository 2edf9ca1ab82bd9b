// The print spooler of the system (CUPS), reached through its client
// library, which also reads the user's choice of printer (lpoptions,
// LPDEST, PRINTER) and of spooler (CUPS_SERVER). The library is loaded at
// the first open; without it, every open fails with "Device unavailable".
// The client runs in a process of its own (terminal/spooler_process.h),
// so that no spooler can hold the program past a request's deadline.
#pragma once

#include "platform/print_spooler.h"

PrintSpooler& cupsPrintSpooler();
