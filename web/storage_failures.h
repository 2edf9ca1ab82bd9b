// The failures the program reports for the browser's refusals to read or
// write the page's storage (IndexedDB), by the name of the DOMException
// the browser gives: the same situations as on a disk give the same
// reports.
#pragma once

#include <string_view>

#include "platform/failure.h"

enum class StorageStep { read, write };

FatalError fatalErrorOfStorageFailure(std::string_view exceptionName, StorageStep step);
