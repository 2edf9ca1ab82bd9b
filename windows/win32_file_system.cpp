// Saves replace a file the way the terminal edition does: the new contents
// go to a temporary file beside the old one, are flushed to the disk, and
// only then take the old file's place (ReplaceFileW, which keeps the old
// file's attributes and security, or MoveFileExW for a new file).
#include "windows/win32_file_system.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/emergency_steps.h"
#include "windows/device_names.h"
#include "windows/windows_errors.h"
#include "windows/windows_paths.h"

namespace {

// ---- Names ----------------------------------------------------------------------

std::wstring wideOfUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string utf8OfWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

// The root of the drive the last name was resolved on, for paths that
// came out without one (a name from the root, or ".." above the drive's
// directory).
std::string lastRoot = "C:";

std::wstring windowsName(const std::string& seamPath) { return wideOfUtf8(windowsPathOfSeamPath(seamPath, lastRoot)); }

std::wstring directoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L'\\');
  if (separator == std::wstring::npos) return L".";
  if (separator == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, separator);
}

Failure lastFailure() { return fatalErrorOfWindowsError(GetLastError()); }

// A handle that is a file on a disk, not the console or a device that a
// reserved name (CON, NUL, LPT1 ...) opens.
bool isDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

// ---- The save in progress --------------------------------------------------------

// At most one file is saved at a time; its state is the file system's own.
struct Save {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring target;
  std::wstring temporary;
  bool targetExists = false;
  bool mustBeNew = false;  // the target may not exist at the commit either
};
Save save;
// Written before the temporary file is created, cleared after it is gone,
// so that the close event can remove it.
wchar_t unfinishedSave[32768];
volatile LONG unfinishedSaveExists = 0;

// The one place that ties the seam's replacement to the save above.
Save& saveOf(FileReplacement& replacement) {
  replacement.handle = 1;
  return save;
}
void forgetReplacement(FileReplacement& replacement) { replacement = {}; }

std::wstring temporaryName(const std::wstring& directory, unsigned attempt) {
  wchar_t name[64];
  std::swprintf(name, 64, L".QUARTOK-%lu-%08lX.TMP", GetCurrentProcessId(),
                static_cast<unsigned long>(GetTickCount()) ^ (attempt << 20));
  std::wstring path = directory;
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + name;
}

void closeSave() {
  if (save.handle != INVALID_HANDLE_VALUE) CloseHandle(save.handle);
  save.handle = INVALID_HANDLE_VALUE;
  InterlockedExchange(&unfinishedSaveExists, 0);
  if (!save.temporary.empty()) DeleteFileW(save.temporary.c_str());
  save = {};
}

class Win32FileSystem final : public FileSystem {
 public:
  std::optional<std::string> currentDirectoryOfDrive(char drive) override {
    // Names without a drive (the seam's drive C) are in the process's
    // current directory, whatever drive it is on.
    std::wstring directory;
    if (drive == currentDrive) {
      const DWORD size = GetCurrentDirectoryW(0, nullptr);
      directory.resize(size);
      directory.resize(GetCurrentDirectoryW(size, directory.data()));
    } else {
      const wchar_t root[] = {static_cast<wchar_t>(drive), L':', L'\\', L'\0'};
      const UINT type = GetDriveTypeW(root);
      if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) return std::nullopt;
      const wchar_t relative[] = {static_cast<wchar_t>(drive), L':', L'\0'};
      const DWORD size = GetFullPathNameW(relative, 0, nullptr, nullptr);
      directory.resize(size);
      directory.resize(GetFullPathNameW(relative, size, directory.data(), nullptr));
    }
    if (directory.empty()) return std::nullopt;
    std::string path = seamPathOfWindowsPath(utf8OfWide(directory));
    lastRoot = rootOfSeamPath(path);
    return path;
  }

  Failure openForReading(const std::string& path, FileForReading& file) override {
    if (pathNamesDevice(path)) return FatalError::badFileName;
    HANDLE handle = CreateFileW(windowsName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return lastFailure();
    if (!isDiskFile(handle)) {
      CloseHandle(handle);
      return FatalError::pathFileAccessError;
    }
    reading_ = handle;
    file.handle = 1;
    return {};
  }

  Failure readFromFile(FileForReading&, unsigned char* buffer, std::size_t size, std::size_t& count) override {
    DWORD got = 0;
    if (!ReadFile(reading_, buffer, static_cast<DWORD>(size), &got, nullptr)) return lastFailure();
    count = got;
    return {};
  }

  void closeForReading(FileForReading& file) override {
    if (reading_ != INVALID_HANDLE_VALUE) CloseHandle(reading_);
    reading_ = INVALID_HANDLE_VALUE;
    file.handle = -1;
  }

  Failure beginReplacement(const std::string& path, FileReplacement& replacement) override {
    closeSave();
    Save& current = saveOf(replacement);
    if (pathNamesDevice(path)) return fail(replacement, FatalError::badFileName);
    current.target = windowsName(path);
    const DWORD attributes = GetFileAttributesW(current.target.c_str());
    current.targetExists = attributes != INVALID_FILE_ATTRIBUTES;
    if (current.targetExists) {
      // The checks an existing file has to pass before anything is written.
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return fail(replacement, FatalError::pathFileAccessError);
      HANDLE probe = CreateFileW(current.target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (probe == INVALID_HANDLE_VALUE) return fail(replacement, *lastFailure());
      const bool disk = isDiskFile(probe);
      CloseHandle(probe);
      if (!disk) return fail(replacement, FatalError::pathFileAccessError);
    } else {
      const DWORD error = GetLastError();
      if (error != windowsErrors::fileNotFound) return fail(replacement, fatalErrorOfWindowsError(error));
    }
    return createTemporary(replacement, current);
  }

  Failure beginNewFile(const std::string& path, FileReplacement& replacement) override {
    closeSave();
    Save& current = saveOf(replacement);
    current.target = windowsName(path);
    current.mustBeNew = true;
    if (pathNamesDevice(path)) return fail(replacement, FatalError::badFileName);
    // Any entry of that name, a link that leads nowhere included, is taken.
    if (GetFileAttributesW(current.target.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return fail(replacement, FatalError::pathFileAccessError);
    }
    const DWORD error = GetLastError();
    if (error != windowsErrors::fileNotFound) return fail(replacement, fatalErrorOfWindowsError(error));
    return createTemporary(replacement, current);
  }

  // The temporary file beside the target, under a name no other file has.
  Failure createTemporary(FileReplacement& replacement, Save& current) {
    const std::wstring directory = directoryOf(current.target);
    for (unsigned attempt = 0; current.handle == INVALID_HANDLE_VALUE; ++attempt) {
      current.temporary = temporaryName(directory, attempt);
      current.temporary.copy(unfinishedSave, std::min<std::size_t>(current.temporary.size(), 32767));
      unfinishedSave[std::min<std::size_t>(current.temporary.size(), 32767)] = L'\0';
      current.handle = CreateFileW(current.temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
      if (current.handle != INVALID_HANDLE_VALUE) break;
      const DWORD error = GetLastError();
      if ((error != windowsErrors::fileExists && error != windowsErrors::alreadyExists) || attempt >= 100) {
        current.temporary.clear();
        return fail(replacement, fatalErrorOfWindowsCreateError(error));
      }
    }
    InterlockedExchange(&unfinishedSaveExists, 1);
    return {};
  }

  Failure writeToReplacement(FileReplacement& replacement, const unsigned char* bytes, std::size_t size) override {
    Save& current = saveOf(replacement);
    while (size > 0) {
      DWORD written = 0;
      if (!WriteFile(current.handle, bytes, static_cast<DWORD>(size), &written, nullptr)) return lastFailure();
      if (written == 0) return FatalError::diskFull;  // the disk took fewer bytes than it was given
      bytes += written;
      size -= written;
    }
    return {};
  }

  Failure commitReplacement(FileReplacement& replacement) override {
    Save& current = saveOf(replacement);
    if (!FlushFileBuffers(current.handle)) return lastFailure();
    CloseHandle(current.handle);
    current.handle = INVALID_HANDLE_VALUE;
    bool replaced = false;
    if (current.targetExists) {
      replaced = ReplaceFileW(current.target.c_str(), current.temporary.c_str(), nullptr,
                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    }
    const DWORD moveFlags = current.mustBeNew ? MOVEFILE_WRITE_THROUGH : MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (!replaced && !MoveFileExW(current.temporary.c_str(), current.target.c_str(), moveFlags)) {
      const DWORD error = GetLastError();
      if (current.mustBeNew && (error == windowsErrors::fileExists || error == windowsErrors::alreadyExists)) {
        return FatalError::pathFileAccessError;
      }
      return fatalErrorOfWindowsError(error);
    }
    InterlockedExchange(&unfinishedSaveExists, 0);
    save = {};
    forgetReplacement(replacement);
    return {};
  }

  void abandonReplacement(FileReplacement& replacement) override {
    closeSave();
    forgetReplacement(replacement);
  }

 private:
  HANDLE reading_ = INVALID_HANDLE_VALUE;

  static Failure fail(FileReplacement& replacement, FatalError failure) {
    closeSave();
    forgetReplacement(replacement);
    return failure;
  }
};

}  // namespace

void removeUnfinishedWindowsSave() {
  if (InterlockedExchange(&unfinishedSaveExists, 0) != 0) DeleteFileW(unfinishedSave);
}

FileSystem& win32FileSystem() {
  static Win32FileSystem files;
  static const bool stepAdded = (addEmergencyStep(removeUnfinishedWindowsSave), true);
  (void)stepAdded;
  return files;
}

std::wstring windowsPathOf(const std::string& seamPath) { return windowsName(seamPath); }
