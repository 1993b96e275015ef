/*
 * Builds the log's path, opens the log for appending, and writes field lines, hex dumps and the
 * local time through its own number formatters. Every write funnels into write(text, length),
 * which closes the log on its first failure, so the rest of the call writes nothing.
 */
#include "archive/common/diagnostic_log.h"

#include "archive/common/dos_time.h"
#include "archive/common/path_text.h"
#include "platform/path_shape.h"
#include "platform/platform.h"

namespace archive {

namespace {

bool isAbsolute(const char* name) {
  const platform::PathShape shape = platform::pathShape(name);
  return shape == platform::PathShape::kDrive || shape == platform::PathShape::kUnc;
}

void twoDigits(unsigned value, char* out) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

size_t formatDecimal(int64_t value, char* out) {
  char digits[24];
  size_t n = 0;
  // Negating in unsigned arithmetic keeps the most negative int64 exact, where negating the signed
  // value would overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  size_t length = 0;
  if (value < 0) out[length++] = '-';
  while (n) out[length++] = digits[--n];
  out[length] = '\0';
  return length;
}

size_t formatHex(uint64_t value, unsigned digits, char* out) {
  static const char kHex[] = "0123456789ABCDEF";
  if (digits > 16) digits = 16;
  // Most significant digit first: the value 0x1A with 4 digits shifts by 12, 8, 4 and 0, and gives
  // 001A.
  for (unsigned i = 0; i < digits; ++i) out[i] = kHex[(value >> (4 * (digits - 1 - i))) & 15];
  out[digits] = '\0';
  return digits;
}

int diagnosticLogPath(const char* name, char* out, size_t size) {
  if (!name || !*name || !out || size == 0) return platform::kErrInvalid;
  // copyText's returned length indexes the first byte of name not copied; a non-zero byte there
  // means name was cut short, and the path is refused.
  if (isAbsolute(name)) return name[copyText(name, out, size)] ? platform::kErrInvalid : 0;
  char directory[platform::kMaxPath * 4];
  if (int result = platform::windowsDirectory(directory, sizeof directory)) return result;
  size_t length = copyText(directory, out, size);
  // Adds a separator only when one more byte fits and the directory does not already end with one.
  if (length + 1 < size && length && out[length - 1] != '\\') out[length++] = '\\', out[length] = '\0';
  size_t added = copyText(name, out + length, size - length);
  return name[added] ? platform::kErrInvalid : 0;
}

bool DiagnosticLog::open(const char* name) {
  close();
  char path[platform::kMaxPath * 4];
  if (diagnosticLogPath(name, path, sizeof path) != 0) return false;
  platform::File* file = nullptr;
  // An existing log is opened first so that it is appended to; a new one is created only when that
  // open fails.
  if (platform::fileOpen(path, platform::kOpenReadWrite, platform::kShareRead, &file) != 0 &&
      platform::fileOpen(path, platform::kOpenCreateNew, platform::kShareRead, &file) != 0)
    return false;
  // Appending depends on starting at the end; a file that cannot seek is closed, not kept.
  if (platform::fileSeek(file, 0, platform::kSeekEnd, nullptr) != 0) {
    platform::fileClose(file);
    return false;
  }
  file_ = file;
  return true;
}

void DiagnosticLog::close() {
  if (file_) platform::fileClose(file_);
  file_ = nullptr;
}

void DiagnosticLog::write(const char* text, size_t length) {
  if (file_ && length && platform::fileWrite(file_, text, length) != 0) close();
}

void DiagnosticLog::write(const char* text) {
  size_t length = 0;
  while (text && text[length]) ++length;
  write(text, length);
}

void DiagnosticLog::field(const char* name, int32_t value) {
  char number[24];
  formatDecimal(value, number);
  write(name), write(": "), write(number), write(" \r\n");
}

void DiagnosticLog::pointerField(const char* name, const void* value) {
  char number[24];
  formatHex(reinterpret_cast<uintptr_t>(value), sizeof(void*) * 2, number);
  write(name), write(": "), write(number), write(" \r\n");
}

void DiagnosticLog::wordField(const char* name, uint16_t value) {
  char number[8];
  formatHex(value, 4, number);
  write(name), write(": "), write(number), write(" \r\n");
}

void DiagnosticLog::stringField(const char* name, const char* text, size_t maxLength) {
  pointerField(name, text);
  if (!text) {
    write("???\r\n");
    return;
  }
  size_t length = 0;
  while (length < maxLength && text[length]) ++length;
  write(text, length);
  write("\r\n");
}

void DiagnosticLog::bytes(const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  // Each byte takes two digits and a space, 16 bytes a line, then CR LF; a 20-byte record gives
  // one full line and one line of four bytes.
  char line[16 * 3 + 3];
  for (size_t i = 0; i < size; i += 16) {
    size_t n = 0;
    for (size_t j = i; j < size && j < i + 16; ++j) {
      formatHex(p[j], 2, line + n);
      n += 2;
      line[n++] = ' ';
    }
    line[n++] = '\r', line[n++] = '\n';
    write(line, n);
  }
}

void DiagnosticLog::dateAndTime(char date[11], char time[9]) {
  DosDateTime dos{};
  dosFromFileTime(platform::toLocalFileTime(platform::currentFileTime()), &dos);
  twoDigits((dos.date >> 5) & 15, date);
  date[2] = '/';
  twoDigits(dos.date & 31, date + 3);
  date[5] = '/';
  // The DOS year field counts from 1980: a field of 44 gives 2024, written as 20 and then 24.
  unsigned year = 1980 + (dos.date >> 9);
  twoDigits(year / 100, date + 6);
  twoDigits(year % 100, date + 8);
  date[10] = '\0';
  twoDigits(dos.time >> 11, time);
  time[2] = ':';
  twoDigits((dos.time >> 5) & 63, time + 3);
  time[5] = ':';
  // Seconds are stored halved, so a field of 29 prints as 58.
  twoDigits((dos.time & 31) * 2, time + 6);
  time[8] = '\0';
}

}  // namespace archive
