// The tables name Windows's error codes and status bits as plain numbers
// so that they build and are tested everywhere; here, built for Windows,
// each is held against the system's own definition.
#include <windows.h>
#include <winspool.h>

#include "windows_tables/console_keys.h"
#include "windows_tables/printer_status.h"
#include "windows_tables/windows_errors.h"

namespace we = windowsErrors;
// Each condition is a constant expression, so a number that disagrees with the system's headers
// stops the build and nothing is left to run. A constant added to a table stays unchecked until it
// gets a comparison here.
static_assert(we::fileNotFound == ERROR_FILE_NOT_FOUND && we::pathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(we::tooManyOpenFiles == ERROR_TOO_MANY_OPEN_FILES && we::accessDenied == ERROR_ACCESS_DENIED);
static_assert(we::invalidDrive == ERROR_INVALID_DRIVE && we::writeProtect == ERROR_WRITE_PROTECT);
static_assert(we::badUnit == ERROR_BAD_UNIT && we::notReady == ERROR_NOT_READY && we::crc == ERROR_CRC);
static_assert(we::seek == ERROR_SEEK && we::notDosDisk == ERROR_NOT_DOS_DISK);
static_assert(we::sectorNotFound == ERROR_SECTOR_NOT_FOUND && we::outOfPaper == ERROR_OUT_OF_PAPER);
static_assert(we::writeFault == ERROR_WRITE_FAULT && we::readFault == ERROR_READ_FAULT);
static_assert(we::generalFailure == ERROR_GEN_FAILURE && we::sharingViolation == ERROR_SHARING_VIOLATION);
static_assert(we::lockViolation == ERROR_LOCK_VIOLATION && we::wrongDisk == ERROR_WRONG_DISK);
static_assert(we::sharingBufferExceeded == ERROR_SHARING_BUFFER_EXCEEDED);
// A full disk has two codes, 39 here and 112 in diskFull below, so code that sorts errors has to
// know both.
static_assert(we::handleDiskFull == ERROR_HANDLE_DISK_FULL && we::badNetPath == ERROR_BAD_NETPATH);
static_assert(we::deviceDoesNotExist == ERROR_DEV_NOT_EXIST && we::printQueueFull == ERROR_PRINTQ_FULL);
static_assert(we::fileExists == ERROR_FILE_EXISTS && we::cannotMake == ERROR_CANNOT_MAKE);
static_assert(we::diskFull == ERROR_DISK_FULL && we::invalidName == ERROR_INVALID_NAME);
// A name already taken also has two codes: CreateFileW with CREATE_NEW gives 80 (fileExists),
// CreateDirectoryW gives 183 (alreadyExists).
static_assert(we::badPathName == ERROR_BAD_PATHNAME && we::alreadyExists == ERROR_ALREADY_EXISTS);
static_assert(we::fileNameTooLong == ERROR_FILENAME_EXCED_RANGE && we::fileTooLarge == ERROR_FILE_TOO_LARGE);
// WAIT_TIMEOUT (258) is the result of a wait that ran out, a different number from ERROR_TIMEOUT
// (1460) below.
static_assert(we::waitTimeout == WAIT_TIMEOUT && we::directoryInvalid == ERROR_DIRECTORY);
static_assert(we::noMediaInDrive == ERROR_NO_MEDIA_IN_DRIVE && we::ioDevice == ERROR_IO_DEVICE);
static_assert(we::deviceNotConnected == ERROR_DEVICE_NOT_CONNECTED && we::cancelled == ERROR_CANCELLED);
static_assert(we::timeout == ERROR_TIMEOUT);  // mingw-w64 has no ERROR_DISK_QUOTA_EXCEEDED (1295)
static_assert(we::unrecognizedMedia == ERROR_UNRECOGNIZED_MEDIA && we::invalidPrinterName == ERROR_INVALID_PRINTER_NAME);
static_assert(we::printerDeleted == ERROR_PRINTER_DELETED && we::invalidPrinterState == ERROR_INVALID_PRINTER_STATE);
static_assert(we::printerNotFound == ERROR_PRINTER_NOT_FOUND);

namespace ps = printerStatusBits;
// Status bits combine, unlike the error codes above: a printer both paused (1) and in error (2)
// reports 3, so they are tested with a mask, not with ==.
static_assert(ps::paused == PRINTER_STATUS_PAUSED && ps::error == PRINTER_STATUS_ERROR);
static_assert(ps::pendingDeletion == PRINTER_STATUS_PENDING_DELETION && ps::paperJam == PRINTER_STATUS_PAPER_JAM);
static_assert(ps::paperOut == PRINTER_STATUS_PAPER_OUT && ps::manualFeed == PRINTER_STATUS_MANUAL_FEED);
static_assert(ps::paperProblem == PRINTER_STATUS_PAPER_PROBLEM && ps::offline == PRINTER_STATUS_OFFLINE);
static_assert(ps::outputBinFull == PRINTER_STATUS_OUTPUT_BIN_FULL && ps::notAvailable == PRINTER_STATUS_NOT_AVAILABLE);
static_assert(ps::tonerLow == PRINTER_STATUS_TONER_LOW && ps::noToner == PRINTER_STATUS_NO_TONER);
static_assert(ps::pagePunt == PRINTER_STATUS_PAGE_PUNT && ps::userIntervention == PRINTER_STATUS_USER_INTERVENTION);
static_assert(ps::outOfMemory == PRINTER_STATUS_OUT_OF_MEMORY && ps::doorOpen == PRINTER_STATUS_DOOR_OPEN);
static_assert(ps::serverUnknown == PRINTER_STATUS_SERVER_UNKNOWN);
// This bit belongs to the printer's attributes, not its status. In the status word the same value,
// 0x400, means printing, so the two words must not be mixed up.
static_assert(ps::workOfflineAttribute == PRINTER_ATTRIBUTE_WORK_OFFLINE);

namespace js = jobStatusBits;
// Jobs number their bits differently from printers, hence a table of their own: offline is 0x20
// for a job and 0x80 for a printer.
static_assert(js::error == JOB_STATUS_ERROR && js::deleting == JOB_STATUS_DELETING && js::offline == JOB_STATUS_OFFLINE);
static_assert(js::paperOut == JOB_STATUS_PAPEROUT && js::deleted == JOB_STATUS_DELETED && js::blocked == JOB_STATUS_BLOCKED_DEVQ);
static_assert(js::userIntervention == JOB_STATUS_USER_INTERVENTION);

namespace ck = consoleControlKeys;
// Alt and Ctrl have a bit for each side, so a test for either Alt key takes both, 1 | 2 = 3; Shift
// has a single bit.
static_assert(ck::rightAlt == RIGHT_ALT_PRESSED && ck::leftAlt == LEFT_ALT_PRESSED);
static_assert(ck::rightCtrl == RIGHT_CTRL_PRESSED && ck::leftCtrl == LEFT_CTRL_PRESSED);
static_assert(ck::shift == SHIFT_PRESSED && ck::enhanced == ENHANCED_KEY);

namespace vk = virtualKeys;
// Key codes are whole values to compare with ==, not bits to mask. VK_MENU is the Alt key.
static_assert(vk::cancel == VK_CANCEL && vk::tab == VK_TAB && vk::menu == VK_MENU);
static_assert(vk::pageUp == VK_PRIOR && vk::pageDown == VK_NEXT && vk::end == VK_END && vk::home == VK_HOME);
static_assert(vk::left == VK_LEFT && vk::up == VK_UP && vk::right == VK_RIGHT && vk::down == VK_DOWN);
static_assert(vk::printScreen == VK_SNAPSHOT && vk::insert == VK_INSERT && vk::del == VK_DELETE);
// F1 to F12 are consecutive in Windows, 0x70 to 0x7B, so the two ends pin down the range.
static_assert(vk::f1 == VK_F1 && vk::f12 == VK_F12 && vk::equals == VK_OEM_PLUS && vk::minus == VK_OEM_MINUS);
