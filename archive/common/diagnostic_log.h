// The diagnostic log of the archive engines: ARCDIAG.LOG in the Windows directory,
// appended to by each call whose command record switches it on. Every line ends with
// CR LF as the engines write it. Writing never fails a call: a log that cannot be
// opened or written is silently left out.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace platform {
struct File;
}

namespace archive {

constexpr const char* kDiagnosticLogName = "ARCDIAG.LOG";

// The log's path: `name` as it is when absolute (a drive and "\", or "\\"), otherwise
// in the Windows directory. 0, or a negative platform error.
int diagnosticLogPath(const char* name, char* out, size_t size);

class DiagnosticLog {
 public:
  DiagnosticLog() = default;
  ~DiagnosticLog() { close(); }
  DiagnosticLog(const DiagnosticLog&) = delete;
  DiagnosticLog& operator=(const DiagnosticLog&) = delete;

  // Opens the log at its end (created when missing). False when it cannot.
  bool open(const char* name = kDiagnosticLogName);
  bool isOpen() const { return file_ != nullptr; }
  void close();

  // Text as it is.
  void write(const char* text);
  void write(const char* text, size_t length);
  // One field line "name: value \r\n": a flag or number in decimal, a pointer in
  // hexadecimal, a 16-bit field as 4 hexadecimal digits.
  void field(const char* name, int32_t value);
  void pointerField(const char* name, const void* value);
  void wordField(const char* name, uint16_t value);
  // A string field: the pointer line, then the text on its own line cut to maxLength
  // ("???" when the pointer is null).
  void stringField(const char* name, const char* text, size_t maxLength);
  // Raw bytes as hexadecimal lines (a record the engine could not understand).
  void bytes(const void* data, size_t size);
  // The local date and time as "MM/DD/YYYY" and "HH:MM:SS".
  static void dateAndTime(char date[11], char time[9]);

 private:
  platform::File* file_ = nullptr;
};

// Decimal and hexadecimal text without the printf family (the installer's size budget).
// Each returns the length written; out needs 12 bytes for decimal, 17 for hex.
size_t formatDecimal(int64_t value, char* out);
size_t formatHex(uint64_t value, unsigned digits, char* out);

}  // namespace archive
