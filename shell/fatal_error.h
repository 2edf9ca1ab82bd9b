// The failures that end the run, and the report that ends it.
#pragma once

#include <string>
#include <string_view>

#include "platform/failure.h"

// Exit statuses: a normal quit is 0; a run ended by a failure is 1, and one
// broken off with Ctrl+C is 130, so that callers can tell.
constexpr int fatalExitStatus = 1;
constexpr int breakExitStatus = 130;

std::string_view fatalErrorMessage(FatalError error);

// The report line without its line ends, e.g.
// "File not found in module QUARTOK  at address 7000:0020".
std::string reportLine(FatalError error, CallSite site);

// Writes the report, closes files and the printer, waits for a key when a
// user sits at the console, and ends the run.
[[noreturn]] void reportFatalError(FatalError error, CallSite site);

// The terminate handler: an exception that nothing caught (in practice an
// allocation that failed) ends the run through the report, "Overflow" for
// memory that ran out and "Device I/O error" for anything else, so that
// the terminal is restored and the status is 1.
[[noreturn]] void reportUnexpectedEnd();

// Sets memory aside for the report, once the platform is in place: the
// first allocation that fails gives it back and fails at once, so that
// the report that follows ("Overflow") has the memory it needs even when
// the limit is reached by something small.
void keepMemoryForTheReport();

// Both: reportUnexpectedEnd as the terminate handler and the memory set
// aside. For the editions whose build can catch exceptions (the web
// page's cannot: a throw ends the program there, and this code is 28 KB of
// it).
void prepareTheReportOfUnexpectedEnds();

// The break of a line entry: "*Break*" at the cursor (after the typed text,
// which the caller has moved to), then the same ending without a report.
[[noreturn]] void reportBreak();
