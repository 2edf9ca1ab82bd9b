/*
 * Translates errno values into the program's own failure codes through one switch, and gives file
 * creation a variant that overrides a single case and leaves the rest to that switch.
 */
#include "posix/system_errors.h"

#include <cerrno>

FatalError fatalErrorOfSystemError(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return FatalError::pathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
      return FatalError::pathFileAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return FatalError::permissionDenied;
    case EMFILE:
    case ENFILE:
      return FatalError::tooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FatalError::diskFull;
    case ENXIO:
    case ENODEV:
      return FatalError::deviceUnavailable;
    case ENAMETOOLONG:
      return FatalError::badFileName;
    case ENOMEDIUM:
      return FatalError::diskNotReady;
    case EMEDIUMTYPE:
      return FatalError::diskMediaError;
    // Unlisted numbers, such as EIO, EINVAL and even 0, end here, so the function has an answer
    // for every int and cannot tell the caller that no error occurred.
    default:
      return FatalError::deviceIoError;
  }
}

FatalError fatalErrorOfCreateError(int errorNumber) {
  return errorNumber == ENOSPC ? FatalError::tooManyFiles : fatalErrorOfSystemError(errorNumber);
}
