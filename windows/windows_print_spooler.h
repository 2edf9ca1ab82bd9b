// The Windows print spooler: the user's default printer, one RAW job a
// sheet, never a dialogue, every call within a time limit.
#pragma once

#include "platform/print_spooler.h"

PrintSpooler& windowsPrintSpooler();
