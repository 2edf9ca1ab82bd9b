#include "web/storage_failures.h"

FatalError fatalErrorOfStorageFailure(std::string_view exceptionName, StorageStep step) {
  // The origin's quota is used up: the disk is full.
  if (exceptionName == "QuotaExceededError") return FatalError::diskFull;
  // The connection was closed (the browser cleared the site's data, or
  // another version of the page upgraded the database): not ready.
  if (exceptionName == "InvalidStateError") return FatalError::diskNotReady;
  // No storage here at all (blocked by the browser's settings, a private
  // window that keeps none, no IndexedDB): no such unit.
  if (exceptionName == "SecurityError" || exceptionName == "NotSupportedError" ||
      exceptionName == "NotAllowedError") {
    return FatalError::deviceUnavailable;
  }
  // Any other refusal (an aborted transaction, an error of the browser's
  // own store) is the disk's error: a write fault, or a read error.
  return step == StorageStep::write ? FatalError::deviceFault : FatalError::deviceIoError;
}
