// The print spooler's client library (libcups), loaded by its soname the
// first time a sheet is printed instead of being linked to the program:
// most runs never print, and the library with the dozens it depends on
// would be loaded at every start. The program is compiled against the
// library's headers; only the functions below are looked up.
#pragma once

#include <cups/cups.h>

struct CupsLibrary {
  decltype(&::cupsServer) server;
  decltype(&::ippPort) port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::cupsSetPasswordCB2) setPasswordCallback;
  decltype(&::httpConnect2) connect;
  decltype(&::httpSetTimeout) setTimeout;
  decltype(&::httpClose) close;
  decltype(&::cupsLastError) lastError;
  decltype(&::cupsLastErrorString) lastErrorString;
  decltype(&::cupsGetNamedDest) getNamedDest;
  decltype(&::cupsGetOption) getOption;
  decltype(&::cupsFreeDests) freeDests;
  decltype(&::cupsCopyDestInfo) copyDestInfo;
  decltype(&::cupsFreeDestInfo) freeDestInfo;
  decltype(&::cupsCreateDestJob) createDestJob;
  decltype(&::cupsStartDestDocument) startDestDocument;
  decltype(&::cupsWriteRequestData) writeRequestData;
  decltype(&::cupsFinishDestDocument) finishDestDocument;
  decltype(&::cupsCancelDestJob) cancelDestJob;
  decltype(&::ippNewRequest) newRequest;
  decltype(&::ippAddString) addString;
  decltype(&::ippAddStrings) addStrings;
  decltype(&::cupsDoRequest) doRequest;
  decltype(&::cupsSendRequest) sendRequest;
  decltype(&::cupsGetResponse) getResponse;
  decltype(&::httpGetStatus) httpStatus;
  decltype(&::ippGetStatusCode) statusCode;
  decltype(&::ippFindAttribute) findAttribute;
  decltype(&::ippGetCount) count;
  decltype(&::ippGetString) getString;
  decltype(&::ippGetBoolean) getBoolean;
  decltype(&::ippDelete) deleteMessage;
  decltype(&::ippLength) length;
};

// The library's functions, loaded at the first call and kept for the rest
// of the run; nothing when the library, or one of the functions, is not
// there (then nothing can be printed).
const CupsLibrary* cupsLibrary();
