// What the program reports for the error codes of Windows. Pure code, so
// that the tables are tested on every system; windows_error_codes_check.cpp
// holds the numbers against the system's own when it is built for Windows.
#pragma once

#include <cstdint>

#include "platform/failure.h"

// The Windows error codes the tables name.
namespace windowsErrors {
inline constexpr std::uint32_t fileNotFound = 2;
inline constexpr std::uint32_t pathNotFound = 3;
inline constexpr std::uint32_t tooManyOpenFiles = 4;
inline constexpr std::uint32_t accessDenied = 5;
inline constexpr std::uint32_t invalidDrive = 15;
inline constexpr std::uint32_t writeProtect = 19;
inline constexpr std::uint32_t badUnit = 20;
inline constexpr std::uint32_t notReady = 21;
inline constexpr std::uint32_t crc = 23;
inline constexpr std::uint32_t seek = 25;
inline constexpr std::uint32_t notDosDisk = 26;
inline constexpr std::uint32_t sectorNotFound = 27;
inline constexpr std::uint32_t outOfPaper = 28;
inline constexpr std::uint32_t writeFault = 29;
inline constexpr std::uint32_t readFault = 30;
inline constexpr std::uint32_t generalFailure = 31;
inline constexpr std::uint32_t sharingViolation = 32;
inline constexpr std::uint32_t lockViolation = 33;
inline constexpr std::uint32_t wrongDisk = 34;
inline constexpr std::uint32_t sharingBufferExceeded = 36;
inline constexpr std::uint32_t handleDiskFull = 39;
inline constexpr std::uint32_t badNetPath = 53;
inline constexpr std::uint32_t deviceDoesNotExist = 55;
inline constexpr std::uint32_t printQueueFull = 61;
inline constexpr std::uint32_t fileExists = 80;
inline constexpr std::uint32_t cannotMake = 82;
inline constexpr std::uint32_t diskFull = 112;
inline constexpr std::uint32_t invalidName = 123;
inline constexpr std::uint32_t badPathName = 161;
inline constexpr std::uint32_t alreadyExists = 183;
inline constexpr std::uint32_t fileNameTooLong = 206;
inline constexpr std::uint32_t fileTooLarge = 223;
inline constexpr std::uint32_t waitTimeout = 258;
inline constexpr std::uint32_t directoryInvalid = 267;
inline constexpr std::uint32_t noMediaInDrive = 1112;
inline constexpr std::uint32_t ioDevice = 1117;
inline constexpr std::uint32_t deviceNotConnected = 1167;
inline constexpr std::uint32_t cancelled = 1223;
inline constexpr std::uint32_t diskQuotaExceeded = 1295;
inline constexpr std::uint32_t timeout = 1460;
inline constexpr std::uint32_t unrecognizedMedia = 1785;
inline constexpr std::uint32_t invalidPrinterName = 1801;
inline constexpr std::uint32_t printerDeleted = 1905;
inline constexpr std::uint32_t invalidPrinterState = 1906;
inline constexpr std::uint32_t printerNotFound = 3012;
}  // namespace windowsErrors

// The failure for an error of a file operation (opening, reading,
// writing, renaming), without regard to what was being done.
FatalError fatalErrorOfWindowsError(std::uint32_t error);
// The same for the creation of a new file: a directory with no room for
// one more entry is "Too many files".
FatalError fatalErrorOfWindowsCreateError(std::uint32_t error);
// The same for the print spooler's calls (opening the printer, starting
// a job, writing to it).
FatalError fatalErrorOfWindowsPrintError(std::uint32_t error);
