// printf-style formatting into a std::string that no format text can make unsafe: a
// translated text whose "%" fields differ from the English one in number or kind
// still gives a readable line, never a crash.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

namespace platform {

// One value for a "%" field: a text or a whole number.
class FormatValue {
 public:
  FormatValue(const char* text) : text_(text ? text : "") {}  // NOLINT: converts on purpose
  FormatValue(const std::string& text) : text_(text.c_str()) {}
  FormatValue(int n) : FormatValue(static_cast<long long>(n)) {}
  FormatValue(long n) : FormatValue(static_cast<long long>(n)) {}
  FormatValue(long long n) : magnitude_(n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n)), negative_(n < 0) {}
  FormatValue(unsigned n) : magnitude_(n) {}
  FormatValue(unsigned long n) : magnitude_(n) {}
  FormatValue(unsigned long long n) : magnitude_(n) {}

  bool isText() const { return text_ != nullptr; }
  const char* text() const { return text_; }
  // A number as its magnitude and sign.
  uint64_t magnitude() const { return magnitude_; }
  bool negative() const { return negative_; }

 private:
  const char* text_ = nullptr;
  uint64_t magnitude_ = 0;
  bool negative_ = false;
};

// Appends `format` to out with its "%" fields filled by `values` in order. A field
// ("%", flags "-0+ ", a width, a precision, a length such as "l", and one of
// d i u x X c s) takes the next value whatever it asks for: a text is written as
// text, a number as a number ("%s" and "%c" write it in decimal, "%x" in hexadecimal).
// "%%" is one percent sign. A field without a value left, or one this does not know,
// stays as written; values left over are dropped.
void appendFormatted(std::string& out, const char* format, const FormatValue* values, size_t count);

template <typename... Values>
void appendFormat(std::string& out, const char* format, const Values&... values) {
  const FormatValue list[] = {FormatValue(values)..., FormatValue(0)};  // never empty
  appendFormatted(out, format, list, sizeof...(Values));
}

template <typename... Values>
std::string formatText(const char* format, const Values&... values) {
  std::string out;
  appendFormat(out, format, values...);
  return out;
}

}  // namespace platform
