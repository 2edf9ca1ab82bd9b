// What the Windows spooler's printer and job states mean for the run, as
// the terminal edition reads the CUPS queue's reasons: out of paper,
// offline, a jam or an open door, and every other fault. Pure code, tested
// on every system.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/failure.h"

namespace printerStatusBits {
inline constexpr std::uint32_t paused = 0x1;
inline constexpr std::uint32_t error = 0x2;
inline constexpr std::uint32_t pendingDeletion = 0x4;
inline constexpr std::uint32_t paperJam = 0x8;
inline constexpr std::uint32_t paperOut = 0x10;
inline constexpr std::uint32_t manualFeed = 0x20;
inline constexpr std::uint32_t paperProblem = 0x40;
inline constexpr std::uint32_t offline = 0x80;
inline constexpr std::uint32_t outputBinFull = 0x800;
inline constexpr std::uint32_t notAvailable = 0x1000;
inline constexpr std::uint32_t tonerLow = 0x20000;
inline constexpr std::uint32_t noToner = 0x40000;
inline constexpr std::uint32_t pagePunt = 0x80000;
inline constexpr std::uint32_t userIntervention = 0x100000;
inline constexpr std::uint32_t outOfMemory = 0x200000;
inline constexpr std::uint32_t doorOpen = 0x400000;
inline constexpr std::uint32_t serverUnknown = 0x800000;
// The printer's attribute of a queue set to work offline.
inline constexpr std::uint32_t workOfflineAttribute = 0x400;
}  // namespace printerStatusBits

namespace jobStatusBits {
inline constexpr std::uint32_t error = 0x2;
inline constexpr std::uint32_t deleting = 0x4;
inline constexpr std::uint32_t offline = 0x20;
inline constexpr std::uint32_t paperOut = 0x40;
inline constexpr std::uint32_t deleted = 0x100;
inline constexpr std::uint32_t blocked = 0x200;
inline constexpr std::uint32_t userIntervention = 0x400;
}  // namespace jobStatusBits

// The failure that stops a job before it starts, from the printer's status
// and attributes; nothing when it can take the job now (a paused printer
// can: its jobs wait; a low toner is only a warning).
Failure printerStateFailure(std::uint32_t status, std::uint32_t attributes);

// The failure a job's status explains after a refused write.
Failure jobStateFailure(std::uint32_t status);

// Ports that would ask the player for a file name: the program never asks.
bool portAsksForFileName(std::u16string_view port);
