/*
 * Opens libcups at run time, fills a table of function pointers from it by name, and hands out a
 * pointer to the single copy of that table. It is all or nothing: if the library or one function
 * is missing, callers get null, so a table they do receive has no null entries. The first call
 * settles the outcome for the whole run.
 */
#include "terminal/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace {

// The soname of the library's ABI, as a program linked to it would record.
constexpr const char* soname = "libcups.so.2";

// The field's type, taken from the library's header, decides the cast, but nothing ties it to
// `name`: a wrong pairing compiles and calls a function through the wrong signature. `complete` is
// cleared and never set here, so a later success cannot hide an earlier miss.
template <typename Function>
void lookUp(void* library, const char* name, Function& function, bool& complete) {
  void* address = dlsym(library, name);
  function = reinterpret_cast<Function>(address);
  if (address == nullptr) complete = false;
}

std::optional<CupsLibrary> loadCupsLibrary() {
  // RTLD_NOW makes unresolved functions fail here, where null can be returned, instead of at a
  // call in the middle of a print. RTLD_LOCAL keeps the library's symbols out of the lookups of
  // libraries loaded later.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  CupsLibrary cups{};
  bool complete = true;
  lookUp(library, "cupsServer", cups.server, complete);
  lookUp(library, "ippPort", cups.port, complete);
  lookUp(library, "cupsEncryption", cups.encryption, complete);
  lookUp(library, "cupsSetPasswordCB2", cups.setPasswordCallback, complete);
  lookUp(library, "httpConnect2", cups.connect, complete);
  lookUp(library, "httpSetTimeout", cups.setTimeout, complete);
  lookUp(library, "httpClose", cups.close, complete);
  lookUp(library, "cupsLastError", cups.lastError, complete);
  lookUp(library, "cupsLastErrorString", cups.lastErrorString, complete);
  lookUp(library, "cupsGetNamedDest", cups.getNamedDest, complete);
  lookUp(library, "cupsGetOption", cups.getOption, complete);
  lookUp(library, "cupsFreeDests", cups.freeDests, complete);
  lookUp(library, "cupsCopyDestInfo", cups.copyDestInfo, complete);
  lookUp(library, "cupsFreeDestInfo", cups.freeDestInfo, complete);
  lookUp(library, "cupsCreateDestJob", cups.createDestJob, complete);
  lookUp(library, "cupsStartDestDocument", cups.startDestDocument, complete);
  lookUp(library, "cupsWriteRequestData", cups.writeRequestData, complete);
  lookUp(library, "cupsFinishDestDocument", cups.finishDestDocument, complete);
  lookUp(library, "cupsCancelDestJob", cups.cancelDestJob, complete);
  lookUp(library, "ippNewRequest", cups.newRequest, complete);
  lookUp(library, "ippAddString", cups.addString, complete);
  lookUp(library, "ippAddStrings", cups.addStrings, complete);
  lookUp(library, "cupsDoRequest", cups.doRequest, complete);
  lookUp(library, "cupsSendRequest", cups.sendRequest, complete);
  lookUp(library, "cupsGetResponse", cups.getResponse, complete);
  lookUp(library, "httpGetStatus", cups.httpStatus, complete);
  lookUp(library, "ippGetStatusCode", cups.statusCode, complete);
  lookUp(library, "ippFindAttribute", cups.findAttribute, complete);
  lookUp(library, "ippGetCount", cups.count, complete);
  lookUp(library, "ippGetString", cups.getString, complete);
  lookUp(library, "ippGetBoolean", cups.getBoolean, complete);
  lookUp(library, "ippDelete", cups.deleteMessage, complete);
  lookUp(library, "ippLength", cups.length, complete);
  // One check after all the lookups is enough. Closing the library leaves the pointers already
  // found dangling, so the table is dropped with it.
  if (!complete) {
    dlclose(library);
    return std::nullopt;
  }
  // Never closed: the library's own state (its connections, the password
  // callback) lives until the program ends.
  return cups;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  // Initialised once, even with several threads calling. A failure is kept too, so later calls do
  // not try again.
  static const std::optional<CupsLibrary> cups = loadCupsLibrary();
  return cups ? &*cups : nullptr;
}
