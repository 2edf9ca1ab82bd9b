// Sheets go to the user's default printer as RAW jobs of the sheet's text
// in UTF-8, the bytes the terminal edition hands its spooler. Nothing here
// opens a dialogue: no printer-setup call is made, and a printer whose port
// would ask for a file name is refused.
#include "windows/windows_print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "windows/printer_status.h"
#include "windows/spooler_worker.h"
#include "windows/windows_errors.h"

namespace {

// How long one call of the spooler may take before the printer counts as
// not ready (a network printer that stopped answering blocks for minutes).
constexpr std::chrono::milliseconds timeLimit{4000};

DWORD errorOf(BOOL worked) { return worked ? 0 : GetLastError(); }

class WindowsPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    std::wstring name;
    std::optional<std::uint32_t> error = worker_.run([&name] {
      DWORD size = 0;
      GetDefaultPrinterW(nullptr, &size);
      if (size == 0) return GetLastError();
      name.resize(size);
      if (!GetDefaultPrinterW(name.data(), &size)) return GetLastError();
      name.resize(size > 0 ? size - 1 : 0);
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;

    HANDLE handle = nullptr;
    error = worker_.run([&name, &handle] { return errorOf(OpenPrinterW(name.data(), &handle, nullptr)); });
    if (Failure failure = failureOf(error)) return failure;
    printer_ = handle;
    if (Failure failure = printerState()) {
      close();
      return failure;
    }
    return std::nullopt;
  }

  Failure startJob() override {
    if (Failure failure = printerState()) return failure;
    DWORD job = 0;
    std::optional<std::uint32_t> error = worker_.run([this, &job] {
      wchar_t documentName[] = L"QUARTOK";
      wchar_t dataType[] = L"RAW";
      DOC_INFO_1W document{documentName, nullptr, dataType};
      job = StartDocPrinterW(printer_, 1, reinterpret_cast<BYTE*>(&document));
      return job == 0 ? GetLastError() : DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    job_ = job;
    return std::nullopt;
  }

  Failure writeByte(unsigned char byte) override {
    const char cp437 = static_cast<char>(byte);
    const std::string bytes = utf8FromCp437(std::string_view(&cp437, 1));
    std::optional<std::uint32_t> error = worker_.run([this, &bytes] {
      DWORD written = 0;
      if (!WritePrinter(printer_, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written)) {
        return GetLastError();
      }
      return written == bytes.size() ? DWORD{0} : DWORD{ERROR_WRITE_FAULT};
    });
    if (error && *error != 0) {
      // The job's own status says why the spooler refused the write.
      if (Failure failure = jobState()) return failure;
    }
    return failureOf(error);
  }

  Failure finishJob() override {
    std::optional<std::uint32_t> error = worker_.run([this] { return errorOf(EndDocPrinter(printer_)); });
    if (Failure failure = failureOf(error)) return failure;
    job_ = 0;
    return std::nullopt;
  }

  void cancelJob() override {
    if (job_ == 0) return;
    // The job is deleted before its document ends, so nothing of it prints.
    worker_.run([this] {
      SetJobW(printer_, job_, 0, nullptr, JOB_CONTROL_DELETE);
      return errorOf(EndDocPrinter(printer_));
    });
    job_ = 0;
  }

  void close() override {
    if (printer_ == nullptr) return;
    worker_.run([this] { return errorOf(ClosePrinter(printer_)); });
    printer_ = nullptr;
    job_ = 0;
  }

 private:
  SpoolerWorker worker_{timeLimit};
  HANDLE printer_ = nullptr;
  DWORD job_ = 0;

  static Failure failureOf(std::optional<std::uint32_t> error) {
    if (!error) return FatalError::deviceTimeout;
    if (*error == 0) return std::nullopt;
    return fatalErrorOfWindowsPrintError(*error);
  }

  // The printer's status, attributes and port: whether it can take a job now.
  Failure printerState() {
    DWORD status = 0;
    DWORD attributes = 0;
    bool asksForFileName = false;
    std::optional<std::uint32_t> error = worker_.run([this, &status, &attributes, &asksForFileName] {
      DWORD size = 0;
      GetPrinterW(printer_, 2, nullptr, 0, &size);
      if (size == 0) return GetLastError();
      std::vector<BYTE> buffer(size);
      if (!GetPrinterW(printer_, 2, buffer.data(), size, &size)) return GetLastError();
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      status = info->Status;
      attributes = info->Attributes;
      if (info->pPortName != nullptr) {
        const std::wstring port(info->pPortName);
        asksForFileName = portAsksForFileName(std::u16string(port.begin(), port.end()));
      }
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    if (asksForFileName) return FatalError::deviceUnavailable;
    return printerStateFailure(status, attributes);
  }

  Failure jobState() {
    DWORD status = 0;
    std::optional<std::uint32_t> error = worker_.run([this, &status] {
      DWORD size = 0;
      GetJobW(printer_, job_, 1, nullptr, 0, &size);
      if (size == 0) return GetLastError();
      std::vector<BYTE> buffer(size);
      if (!GetJobW(printer_, job_, 1, buffer.data(), size, &size)) return GetLastError();
      status = reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status;
      return DWORD{0};
    });
    if (!error || *error != 0) return std::nullopt;
    return jobStateFailure(status);
  }
};

}  // namespace

PrintSpooler& windowsPrintSpooler() {
  static WindowsPrintSpooler spooler;
  return spooler;
}
