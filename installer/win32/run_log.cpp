/*
 * Appends timestamped lines to a log file that is opened for appending. open() closes any earlier
 * file first, line() drops its text while no file is open, and close() resets the handle so that
 * isOpen() turns false.
 */
#include "installer/win32/run_log.h"

#include "platform/text_format.h"

namespace installer {

bool RunLog::open(const std::string& path) {
  close();
  // FILE_APPEND_DATA puts every write at the file's end, and OPEN_ALWAYS keeps what an earlier run
  // wrote or creates the file.
  file_ = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  return isOpen();
}

void RunLog::line(const std::string& text) {
  if (!isOpen()) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::string record = platform::formatText("%04u-%02u-%02u %02u:%02u:%02u ", now.wYear, now.wMonth, now.wDay,
                                            now.wHour, now.wMinute, now.wSecond);
  // A text may end with its own line end (the system's error texts do).
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  record.append(text, 0, end);
  record += "\r\n";
  DWORD written = 0;
  WriteFile(file_, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

void RunLog::close() {
  if (isOpen()) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
}

}  // namespace installer
