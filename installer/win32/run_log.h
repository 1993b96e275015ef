// The log an unattended run appends to (/log=FILE): one line per status text and one
// for the result, each with the local time. Lines are written whole, as they come, so
// that a run that stops half-way still leaves what it did.
#pragma once
#include <windows.h>

#include <string>

namespace installer {

class RunLog {
 public:
  RunLog() = default;
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog() { close(); }

  // False when the file cannot be opened for appending (the run goes on without it).
  bool open(const std::string& path);
  bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }
  // One line: "2026-12-13 04:06:13 text".
  void line(const std::string& text);
  void close();

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace installer
