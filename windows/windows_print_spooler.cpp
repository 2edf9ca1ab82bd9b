// Sheets go to the user's default printer as RAW jobs of the sheet's text
// in UTF-8, the bytes the terminal edition hands its spooler. Nothing here
// opens a dialogue: no printer-setup call is made, and a printer whose port
// would ask for a file name is refused.
#include "windows/windows_print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "windows_tables/printer_status.h"
#include "windows_tables/spooler_worker.h"
#include "windows_tables/windows_errors.h"

namespace {

// How long one call of the spooler may take before the printer counts as
// not ready (a network printer that stopped answering blocks for minutes).
constexpr std::chrono::milliseconds timeLimit{4000};

DWORD errorOf(BOOL worked) { return worked ? 0 : GetLastError(); }

class WindowsPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    // What a call gives back lives as long as the call, which may outlast
    // the time limit and this function.
    struct Found {
      std::wstring name;
      HANDLE handle = nullptr;
    };
    auto found = std::make_shared<Found>();
    std::optional<std::uint32_t> error = worker_.run([found] {
      DWORD size = 0;
      GetDefaultPrinterW(nullptr, &size);
      if (size == 0) return GetLastError();
      found->name.resize(size);
      if (!GetDefaultPrinterW(found->name.data(), &size)) return GetLastError();
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;

    error = worker_.run([found] { return errorOf(OpenPrinterW(found->name.data(), &found->handle, nullptr)); });
    if (Failure failure = failureOf(error)) return failure;
    printer_ = found->handle;
    if (Failure failure = printerState()) {
      close();
      return failure;
    }
    return std::nullopt;
  }

  Failure startJob() override {
    if (Failure failure = printerState()) return failure;
    auto job = std::make_shared<DWORD>(0);
    std::optional<std::uint32_t> error = worker_.run([printer = printer_, job] {
      wchar_t documentName[] = L"QUARTOK";
      wchar_t dataType[] = L"RAW";
      DOC_INFO_1W document{documentName, nullptr, dataType};
      *job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&document));
      return *job == 0 ? GetLastError() : DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    job_ = *job;
    return std::nullopt;
  }

  Failure writeByte(unsigned char byte) override {
    const char cp437 = static_cast<char>(byte);
    std::optional<std::uint32_t> error = worker_.run([printer = printer_, bytes = utf8FromCp437(std::string_view(&cp437, 1))] {
      DWORD written = 0;
      if (!WritePrinter(printer, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written)) {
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
    std::optional<std::uint32_t> error = worker_.run([printer = printer_] { return errorOf(EndDocPrinter(printer)); });
    if (Failure failure = failureOf(error)) return failure;
    job_ = 0;
    return std::nullopt;
  }

  void cancelJob() override {
    if (job_ == 0) return;
    // The job is deleted before its document ends, so nothing of it prints.
    worker_.run([printer = printer_, job = job_] {
      SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
      return errorOf(EndDocPrinter(printer));
    });
    job_ = 0;
  }

  void close() override {
    if (printer_ == nullptr) return;
    worker_.run([printer = printer_] { return errorOf(ClosePrinter(printer)); });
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
    struct State {
      DWORD status = 0;
      DWORD attributes = 0;
      bool asksForFileName = false;
    };
    auto state = std::make_shared<State>();
    std::optional<std::uint32_t> error = worker_.run([printer = printer_, state] {
      DWORD size = 0;
      GetPrinterW(printer, 2, nullptr, 0, &size);
      if (size == 0) return GetLastError();
      std::vector<BYTE> buffer(size);
      if (!GetPrinterW(printer, 2, buffer.data(), size, &size)) return GetLastError();
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      state->status = info->Status;
      state->attributes = info->Attributes;
      if (info->pPortName != nullptr) {
        const std::wstring port(info->pPortName);
        state->asksForFileName = portAsksForFileName(std::u16string(port.begin(), port.end()));
      }
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    if (state->asksForFileName) return FatalError::deviceUnavailable;
    return printerStateFailure(state->status, state->attributes);
  }

  Failure jobState() {
    auto status = std::make_shared<DWORD>(0);
    std::optional<std::uint32_t> error = worker_.run([printer = printer_, job = job_, status] {
      DWORD size = 0;
      GetJobW(printer, job, 1, nullptr, 0, &size);
      if (size == 0) return GetLastError();
      std::vector<BYTE> buffer(size);
      if (!GetJobW(printer, job, 1, buffer.data(), size, &size)) return GetLastError();
      *status = reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status;
      return DWORD{0};
    });
    if (!error || *error != 0) return std::nullopt;
    return jobStateFailure(*status);
  }
};

}  // namespace

PrintSpooler& windowsPrintSpooler() {
  static WindowsPrintSpooler spooler;
  return spooler;
}
