/*
 * Reports what an unzip call did. A diagnostic record lists the caller's command fields, limited
 * to those of the generation its declared size reaches. At the end, a failure message is logged,
 * shown or both, followed by a response line. Error codes become text through unzipErrorText,
 * which the caller's text lookup may override.
 */
#include "archive/unzip/report.h"

#include "archive/common/message_display.h"
#include "archive/common/path_text.h"
#include "archive/unzip/call.h"

namespace unzip {
namespace {

// The length limit passed to stringField for the archive and destination paths.
constexpr size_t kPathLogLength = 2048;

// Writes up to three pieces in order; unused ones default to empty, so one-piece and two-piece
// lines share this helper.
void logText(archive::DiagnosticLog* log, const char* a, const char* b = "", const char* c = "") {
  log->write(a), log->write(b), log->write(c);
}

}  // namespace

void logRecord(archive::DiagnosticLog* log, const Call& call, uint32_t callerSize) {
  char date[11], time[9];
  archive::DiagnosticLog::dateAndTime(date, time);
  // Each record opens on a new line with a dated banner, so records of calls appended to the same
  // log stay apart.
  logText(log, "\r\n--- Varnok UnZIP Diagnostic Log [DLL/SLL] - Version: 5.00.03 - ", date, "  ");
  logText(log, time, " ---\r\n");
  const UNZIPCMDSTRUCT& c = call.command;
  log->field("structSize", static_cast<int32_t>(callerSize));
  log->field("Function", c.Function);
  log->stringField("lpszZIPFile", c.lpszZIPFile, kPathLogLength);
  log->pointerField("zInfo", c.zInfo);
  log->stringField("lpszFilespec", c.lpszFilespec, 20000);
  log->field("index", c.index);
  log->stringField("lpszDestination", c.lpszDestination, kPathLogLength);
  log->field("freshenFlag", c.freshenFlag);
  log->field("updateFlag", c.updateFlag);
  log->field("overWriteFlag", c.overWriteFlag);
  log->field("quietFlag", c.quietFlag);
  log->field("testFlag", c.testFlag);
  log->field("noDirectoryNamesFlag", c.noDirectoryNamesFlag);
  log->field("recurseFlag", c.recurseFlag);
  log->field("noDirectoryItemsFlag", c.noDirectoryItemsFlag);
  log->pointerField("lpMinorStatus", reinterpret_cast<const void*>(c.lpMinorStatus));
  log->pointerField("lpMinorUserData", c.lpMinorUserData);
  log->pointerField("lpMajorStatus", reinterpret_cast<const void*>(c.lpMajorStatus));
  log->pointerField("lpMajorUserData", c.lpMajorUserData);
  log->field("returnCount", c.returnCount);
  log->pointerField("lpszReturnString", c.lpszReturnString);
  log->field("diagnosticFlag", c.diagnosticFlag);
  log->field("lResv1", c.lResv1);
  log->field("decryptFlag", c.decryptFlag);
  // The password itself stays out of a file anyone may read.
  log->pointerField("lpszDecryptCode", c.lpszDecryptCode);
  // Fields of later generations are logged only when the declared size reaches their end; for a
  // generation 1 caller (100 bytes in 32 bits, below 110), these lines are skipped.
  if (callerSize >= UNZIP_GENERATION_SIZE_2) {
    log->pointerField("lpMessageDisplay", reinterpret_cast<const void*>(c.lpMessageDisplay));
    log->pointerField("lpMessageDisplayData", c.lpMessageDisplayData);
    log->wordField("wUnzipSubOptions", c.wUnzipSubOptions);
  }
  if (callerSize >= UNZIP_GENERATION_SIZE_3) {
    log->pointerField("lpCallbackStruct", c.lpCallbackStruct);
    log->field("lResv2", c.lResv2);
    log->pointerField("lpRenameProc", c.lpRenameProc);
    log->pointerField("lpRenameUserData", c.lpRenameUserData);
    log->stringField("lpszExtProgTitle", c.lpszExtProgTitle, 299);
    log->pointerField("lpMemBlock", c.lpMemBlock);
    log->field("lMemBlockSize", c.lMemBlockSize);
    log->field("lStartingOffset", c.lStartingOffset);
  }
  if (callerSize >= UNZIP_GENERATION_SIZE_4) {
    log->pointerField("pZipInfoEx", c.pZipInfoEx);
    log->field("lUnZipSubOptions2", c.lUnZipSubOptions2);
    log->field("lMemBlockSizeH", c.lMemBlockSizeH);
    log->field("lStartingOffsetH", c.lStartingOffsetH);
    log->pointerField("lpRenameProcEX", c.lpRenameProcEX);
    log->field("lResv7", c.lResv7);
    log->field("lResv8", c.lResv8);
  }
  log->write("\r\n");
}

// Does nothing unless there is a failure to show or an open log; with code 0 and an open log, only
// the response lines are written.
void reportEnd(archive::DiagnosticLog* log, const Call& call) {
  const int code = call.failure.code;
  // A quiet call never shows its failure, though an open log still receives it.
  const bool show = code != 0 && !call.quiet();
  const bool logged = log && log->isOpen();
  if (show || logged) {
    char text[archive::kMessageTextSize];
    // The caller's lookup may replace the built-in text; the key is the code plus 256, so Bad CRC
    // (39) is looked up as 295.
    archive::lookupText(call.display, UNZIP_ERROR_TEXT_KEY + code, unzipErrorText(code), text);
    if (code != 0) {
      char report[archive::kMessageTextSize];
      size_t length = archive::copyText("Varnok UnZIP Error: ", report, sizeof report);
      length += archive::copyText(text, report + length, sizeof report - length);
      // A detail, such as the member name recorded with the failure, goes in parentheses; without
      // one the line ends with a blank before the newline.
      if (call.failure.detail[0]) {
        length += archive::copyText(" (", report + length, sizeof report - length);
        length += archive::copyText(call.failure.detail, report + length, sizeof report - length);
        length += archive::copyText(")\n", report + length, sizeof report - length);
      } else {
        length += archive::copyText(" \n", report + length, sizeof report - length);
      }
      if (logged) log->write(report, length);
      // Shown as an error message with a stop icon, with the code passed along to the display.
      if (show)
        archive::showMessage(call.display, archive::kMessageError, MB_OK | MB_ICONSTOP, code, 0, report,
                             "Varnok UnZIP Alert");
    }
    // The response line is logged on success too: the code in decimal, then its text (for 0 this
    // is "-"), then the count and return string pointer the caller gets back.
    if (logged) {
      char number[24];
      archive::formatDecimal(code, number);
      logText(log, "Varnok UnZIP Response: ", number, " ");
      logText(log, text, " \r\n");
      log->field("returnCount", call.command.returnCount);
      log->pointerField("lpszReturnString", call.command.lpszReturnString);
    }
  }
}

}  // namespace unzip

// Here rather than beside unzipExecute: a program that never reports (the silent
// call) does not link these texts.
const char* unzipErrorText(int32_t code) {
  // Codes 4 and 5 share one text; any code not listed here, 0 included, gives "-".
  switch (code) {
    case UNZIP_END_OF_FILE: return "Unexpected end of zip file";
    case UNZIP_BAD_STRUCTURE: return "Zip file structure invalid";
    case UNZIP_NO_MEMORY:
    case UNZIP_NO_MEMORY_ALT: return "Out of memory";
    case UNZIP_NOT_FOUND: return "File not found";
    case UNZIP_NO_FILES: return "No files to test, extract, etc.";
    case UNZIP_BAD_INDEX: return "Index out of bounds";
    case UNZIP_MULTI_DISK: return "Multi-disk archive, not supported";
    case UNZIP_CREATE_FAILED: return "Error creating output file";
    case UNZIP_OPEN_FAILED: return "Error opening archive";
    case UNZIP_BAD_CRC: return "Bad CRC";
    case UNZIP_APP_CANCELLED: return "Application cancelled operation";
    case UNZIP_ENCRYPTED: return "File skipped, encrypted";
    case UNZIP_UNKNOWN_METHOD: return "File skipped, unknown compression method";
    case UNZIP_BAD_KEY: return "Bad or missing decryption key";
    case UNZIP_BUSY: return "Busy, can't re-enter now";
    case UNZIP_VOLUME_LABEL: return "Can't extract a Volume ID item";
    case UNZIP_SYNTAX: return "Command syntax error";
    case UNZIP_USER_CANCELLED: return "User cancelled this operation";
    case UNZIP_SKIPPED: return "User skipped this operation";
    case UNZIP_DISK_FULL: return "Disk full";
    default: return "-";
  }
}
