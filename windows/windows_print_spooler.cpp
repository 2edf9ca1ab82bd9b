// Sheets go to the user's default printer the way Windows programs print
// text: a device context for the printer, a document, the lines drawn in a
// fixed-pitch font on its pages, the document ended; so every driver
// renders them. Nothing here opens a dialogue: a printer whose port would
// ask for a file name gets a file in the current folder instead, named
// after the character, and a line at the end of the run says which.
#include "windows/windows_print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <vector>

#include "files/recovery.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "windows/printed_file_name.h"
#include "windows/printed_page.h"
#include "windows/printer_status.h"
#include "windows/spooler_worker.h"
#include "windows/win32_file_system.h"
#include "windows/windows_errors.h"

namespace {

// How long one call of the spooler may take before the printer counts as
// not ready (a network printer that stopped answering blocks for minutes).
constexpr std::chrono::milliseconds timeLimit{4000};

constexpr unsigned char lineFeed = 10;
constexpr unsigned char carriageReturn = 13;

DWORD errorOf(BOOL worked) { return worked ? 0 : GetLastError(); }

std::u16string u16Of(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// A line of the sheet (CP437) as the characters drawn.
std::wstring drawnText(std::string_view line) {
  std::wstring text;
  for (unsigned char byte : line) text += static_cast<wchar_t>(byte == 0 ? U' ' : glyphOfCp437(byte));
  return text;
}

// What a call gives back lives as long as the call, which may outlast the
// time limit and the function that made it: the worker's calls share it.
struct Job {
  HDC dc = nullptr;
  HFONT font = nullptr;
  PageLayout layout;
  int job = 0;  // the spooler's number of the document, 0 before it starts
};

void dropDrawing(Job& job) {
  if (job.dc != nullptr) DeleteDC(job.dc);
  if (job.font != nullptr) DeleteObject(job.font);
  job.dc = nullptr;
  job.font = nullptr;
}

// The page's font and drawing state, set again on every page (a driver may
// reset the context at StartPage).
void prepareThePage(const Job& job) {
  SelectObject(job.dc, job.font);
  SetBkMode(job.dc, TRANSPARENT);
  SetTextAlign(job.dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  SetTextColor(job.dc, RGB(0, 0, 0));
}

class WindowsPrintSpooler final : public PrintSpooler {
 public:
  Failure open() override {
    auto found = std::make_shared<std::wstring>();
    auto handle = std::make_shared<HANDLE>(nullptr);
    std::optional<std::uint32_t> error = worker_.run([found] {
      DWORD size = 0;
      GetDefaultPrinterW(nullptr, &size);
      if (size == 0) return GetLastError();
      found->resize(size);
      if (!GetDefaultPrinterW(found->data(), &size)) return GetLastError();
      found->resize(size > 0 ? size - 1 : 0);
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;

    error = worker_.run([found, handle] { return errorOf(OpenPrinterW(found->data(), handle.get(), nullptr)); });
    if (Failure failure = failureOf(error)) return failure;
    printer_ = *handle;
    name_ = *found;
    if (Failure failure = printerState()) {
      close();
      return failure;
    }
    return std::nullopt;
  }

  Failure startJob() override {
    if (Failure failure = printerState()) return failure;
    job_ = std::make_shared<Job>();
    line_.clear();
    lineNumber_ = 0;
    std::optional<std::uint32_t> error = worker_.run([job = job_, name = name_] {
      job->dc = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
      if (job->dc == nullptr) return GetLastError() != 0 ? GetLastError() : DWORD{ERROR_INVALID_PRINTER_NAME};
      PageGeometry page;
      page.paperWidth = GetDeviceCaps(job->dc, PHYSICALWIDTH);
      page.paperHeight = GetDeviceCaps(job->dc, PHYSICALHEIGHT);
      page.printableLeft = GetDeviceCaps(job->dc, PHYSICALOFFSETX);
      page.printableTop = GetDeviceCaps(job->dc, PHYSICALOFFSETY);
      page.printableWidth = GetDeviceCaps(job->dc, HORZRES);
      page.printableHeight = GetDeviceCaps(job->dc, VERTRES);
      page.unitsPerInchAcross = GetDeviceCaps(job->dc, LOGPIXELSX);
      page.unitsPerInchDown = GetDeviceCaps(job->dc, LOGPIXELSY);
      // A display-like context reports no paper: its printable area is all.
      if (page.paperWidth <= 0 || page.paperHeight <= 0) {
        page.paperWidth = page.printableWidth;
        page.paperHeight = page.printableHeight;
        page.printableLeft = page.printableTop = 0;
      }
      job->layout = layoutOfPage(page);
      job->font = CreateFontW(-job->layout.fontHeight, job->layout.characterWidth, 0, 0, FW_NORMAL, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              FIXED_PITCH | FF_MODERN, L"Courier New");
      if (job->font == nullptr) return DWORD{ERROR_NOT_ENOUGH_MEMORY};
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) {
      dropJob();
      return failure;
    }
    // A printer that would ask for a file learns its name from the sheet's
    // first line, the character's name; any other starts printing now.
    if (!asksForFileName_) return startDocument();
    return std::nullopt;
  }

  Failure writeByte(unsigned char byte) override {
    if (byte == carriageReturn) return std::nullopt;  // each line ends in CR LF
    if (byte != lineFeed) {
      line_ += static_cast<char>(byte);
      return std::nullopt;
    }
    return drawLine();
  }

  Failure finishJob() override {
    if (!line_.empty()) {
      if (Failure failure = drawLine()) return failure;
    }
    if (job_->job == 0) {
      if (Failure failure = startDocument()) return failure;
    }
    std::optional<std::uint32_t> error = worker_.run([job = job_] {
      if (EndPage(job->dc) <= 0) return GetLastError();
      return EndDoc(job->dc) <= 0 ? GetLastError() : DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    worker_.run([job = job_] {
      dropDrawing(*job);
      return DWORD{0};
    });
    job_.reset();
    if (!outputFile_.empty()) {
      platform().leaveMessage("the printed sheet went to " + outputName_);
      outputFile_.clear();
    }
    return std::nullopt;
  }

  void cancelJob() override {
    if (!job_) return;
    // Ended without its document, so nothing of it prints.
    worker_.run([job = job_] {
      if (job->job > 0) AbortDoc(job->dc);
      dropDrawing(*job);
      return DWORD{0};
    });
    if (!outputFile_.empty()) DeleteFileW(outputFile_.c_str());
    outputFile_.clear();
    job_.reset();
  }

  void close() override {
    if (printer_ == nullptr) return;
    worker_.run([printer = printer_] { return errorOf(ClosePrinter(printer)); });
    printer_ = nullptr;
  }

 private:
  SpoolerWorker worker_{timeLimit};
  HANDLE printer_ = nullptr;
  std::wstring name_;
  bool asksForFileName_ = false;
  std::string fileKind_;
  std::shared_ptr<Job> job_;
  std::string line_;  // the line being sent, until its line feed
  int lineNumber_ = 0;
  std::wstring outputFile_;  // the file a printer that would ask writes to
  std::string outputName_;

  static Failure failureOf(std::optional<std::uint32_t> error) {
    if (!error) return FatalError::deviceTimeout;
    if (*error == 0) return std::nullopt;
    return fatalErrorOfWindowsPrintError(*error);
  }

  void dropJob() {
    worker_.run([job = job_] {
      dropDrawing(*job);
      return DWORD{0};
    });
    job_.reset();
  }

  // The document begun and its first page; for a printer that would ask,
  // into a new file of the current folder.
  Failure startDocument() {
    if (asksForFileName_) {
      std::optional<NewFile> file = writeUnderFreeName(printedFileBase(line_), fileKind_, {});
      if (!file) return FatalError::deviceUnavailable;
      outputFile_ = windowsPathOf(file->path);
      outputName_ = file->name;
    }
    auto started = std::make_shared<int>(0);
    std::optional<std::uint32_t> error = worker_.run([job = job_, output = outputFile_, started] {
      DOCINFOW document{};
      document.cbSize = sizeof document;
      document.lpszDocName = L"QUARTOK";
      document.lpszOutput = output.empty() ? nullptr : output.c_str();
      *started = StartDocW(job->dc, &document);
      if (*started <= 0) return GetLastError() != 0 ? GetLastError() : DWORD{ERROR_PRINT_CANCELLED};
      if (StartPage(job->dc) <= 0) return GetLastError();
      prepareThePage(*job);
      return DWORD{0};
    });
    if (error && *started > 0) job_->job = *started;  // begun, if only to be aborted
    if (Failure failure = failureOf(error)) {
      if (!outputFile_.empty() && error) DeleteFileW(outputFile_.c_str());
      outputFile_.clear();
      return failure;
    }
    return std::nullopt;
  }

  Failure drawLine() {
    if (job_->job == 0) {
      if (Failure failure = startDocument()) return failure;
    }
    std::optional<std::uint32_t> error =
        worker_.run([job = job_, text = drawnText(line_), number = lineNumber_] {
          if (lineStartsPage(job->layout, number)) {
            if (EndPage(job->dc) <= 0 || StartPage(job->dc) <= 0) return GetLastError();
            prepareThePage(*job);
          }
          const int top = lineTop(job->layout, number);
          if (!text.empty() && !TextOutW(job->dc, job->layout.left, top, text.data(), static_cast<int>(text.size()))) {
            return GetLastError();
          }
          return DWORD{0};
        });
    line_.clear();
    ++lineNumber_;
    if (error && *error != 0) {
      // The job's own status says why the spooler refused the drawing.
      if (Failure failure = jobState()) return failure;
    }
    return failureOf(error);
  }

  // The printer's status, attributes and port: whether it can take a job
  // now, and whether its port would ask for a file name.
  Failure printerState() {
    struct State {
      DWORD status = 0;
      DWORD attributes = 0;
      bool asksForFileName = false;
      std::string kind;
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
      if (info->pPortName != nullptr) state->asksForFileName = portAsksForFileName(u16Of(info->pPortName));
      state->kind = printedFileKind(u16Of(info->pPrinterName != nullptr ? info->pPrinterName : L""),
                                    u16Of(info->pDriverName != nullptr ? info->pDriverName : L""));
      return DWORD{0};
    });
    if (Failure failure = failureOf(error)) return failure;
    asksForFileName_ = state->asksForFileName;
    fileKind_ = state->kind;
    return printerStateFailure(state->status, state->attributes);
  }

  Failure jobState() {
    auto status = std::make_shared<DWORD>(0);
    std::optional<std::uint32_t> error = worker_.run([printer = printer_, job = job_->job, status] {
      DWORD size = 0;
      GetJobW(printer, static_cast<DWORD>(job), 1, nullptr, 0, &size);
      if (size == 0) return GetLastError();
      std::vector<BYTE> buffer(size);
      if (!GetJobW(printer, static_cast<DWORD>(job), 1, buffer.data(), size, &size)) return GetLastError();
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
