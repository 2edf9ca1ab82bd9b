#include "windows_tables/windows_errors.h"

#include <array>

namespace {

struct ErrorRow {
  std::uint32_t error;
  FatalError failure;
};

using namespace windowsErrors;

// Windows keeps the distinctions of the program's failures: a missing
// file from a missing directory, a sharing or lock violation from other
// refusals, a drive with no disk from one that does not exist.
constexpr std::array<ErrorRow, 32> fileErrors = {{
    {fileNotFound, FatalError::fileNotFound},
    {pathNotFound, FatalError::pathNotFound},
    {badNetPath, FatalError::pathNotFound},
    {directoryInvalid, FatalError::pathNotFound},
    {tooManyOpenFiles, FatalError::tooManyFiles},
    {cannotMake, FatalError::tooManyFiles},
    {accessDenied, FatalError::pathFileAccessError},
    {sharingViolation, FatalError::permissionDenied},
    {lockViolation, FatalError::permissionDenied},
    {sharingBufferExceeded, FatalError::permissionDenied},
    {writeProtect, FatalError::permissionDenied},
    {diskFull, FatalError::diskFull},
    {handleDiskFull, FatalError::diskFull},
    {diskQuotaExceeded, FatalError::diskFull},
    {fileTooLarge, FatalError::diskFull},
    {invalidName, FatalError::badFileName},
    {badPathName, FatalError::badFileName},
    {fileNameTooLong, FatalError::badFileName},
    {invalidDrive, FatalError::deviceUnavailable},
    {badUnit, FatalError::deviceUnavailable},
    {deviceDoesNotExist, FatalError::deviceUnavailable},
    {deviceNotConnected, FatalError::deviceUnavailable},
    {notReady, FatalError::diskNotReady},
    {noMediaInDrive, FatalError::diskNotReady},
    {unrecognizedMedia, FatalError::diskMediaError},
    {notDosDisk, FatalError::diskMediaError},
    {wrongDisk, FatalError::diskMediaError},
    {writeFault, FatalError::deviceFault},
    {crc, FatalError::deviceIoError},
    {seek, FatalError::deviceIoError},
    {sectorNotFound, FatalError::deviceIoError},
    {readFault, FatalError::deviceIoError},
}};

// The printer is a character device: not ready is its time-out.
constexpr std::array<ErrorRow, 13> printErrors = {{
    {invalidPrinterName, FatalError::deviceUnavailable},
    {printerNotFound, FatalError::deviceUnavailable},
    {printerDeleted, FatalError::deviceUnavailable},
    {fileNotFound, FatalError::deviceUnavailable},
    {badNetPath, FatalError::deviceUnavailable},
    {deviceNotConnected, FatalError::deviceUnavailable},
    {invalidPrinterState, FatalError::deviceUnavailable},
    {accessDenied, FatalError::permissionDenied},
    {notReady, FatalError::deviceTimeout},
    {timeout, FatalError::deviceTimeout},
    {waitTimeout, FatalError::deviceTimeout},
    {outOfPaper, FatalError::outOfPaper},
    {writeFault, FatalError::deviceFault},
}};

template <std::size_t size>
FatalError lookUp(const std::array<ErrorRow, size>& rows, std::uint32_t error) {
  for (const ErrorRow& row : rows) {
    if (row.error == error) return row.failure;
  }
  return FatalError::deviceIoError;  // read, seek, data or general failures, and the rest
}

}  // namespace

FatalError fatalErrorOfWindowsError(std::uint32_t error) { return lookUp(fileErrors, error); }

FatalError fatalErrorOfWindowsCreateError(std::uint32_t error) {
  // A full root directory of a FAT disk refuses the creation with the
  // disk full or as a file that cannot be made.
  if (error == diskFull || error == cannotMake) return FatalError::tooManyFiles;
  return lookUp(fileErrors, error);
}

FatalError fatalErrorOfWindowsPrintError(std::uint32_t error) { return lookUp(printErrors, error); }
