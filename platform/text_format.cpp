#include "platform/text_format.h"

#include <string.h>

namespace platform {

namespace {

struct Field {
  bool left = false;     // "-": pad on the right
  bool zeros = false;    // "0": pad numbers with zeros
  bool plus = false;     // "+": a sign on positive numbers too
  bool blank = false;    // " ": a blank where a positive number has no sign
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;  // the most characters of a text; the fewest digits of a number
  char conversion = 0;
};

// Reads the field that starts after a "%" at p; returns the character after it, or
// null when the field is not one this knows.
const char* parseField(const char* p, Field* field) {
  for (;; ++p) {
    if (*p == '-') field->left = true;
    else if (*p == '0') field->zeros = true;
    else if (*p == '+') field->plus = true;
    else if (*p == ' ') field->blank = true;
    else if (*p == '#') continue;
    else break;
  }
  // Widths beyond any line's length are not read as widths.
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (field->width > 9999) return nullptr;
    field->width = field->width * 10 + static_cast<size_t>(*p - '0');
  }
  if (*p == '.') {
    field->hasPrecision = true;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      if (field->precision > 9999) return nullptr;
      field->precision = field->precision * 10 + static_cast<size_t>(*p - '0');
    }
  }
  while (*p && strchr("hljzt", *p)) ++p;
  if (!*p || !strchr("diuxXcs", *p)) return nullptr;
  field->conversion = *p;
  return p + 1;
}

std::string digitsOf(uint64_t magnitude, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char buffer[24];
  size_t n = 0;
  do {
    buffer[n++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  std::string text;
  while (n) text += buffer[--n];
  return text;
}

void pad(std::string& out, const std::string& sign, const std::string& body, const Field& field, bool zeros) {
  const size_t length = sign.size() + body.size();
  const size_t fill = field.width > length ? field.width - length : 0;
  if (field.left) {
    out += sign + body;
    out.append(fill, ' ');
  } else if (zeros) {
    out += sign;
    out.append(fill, '0');
    out += body;
  } else {
    out.append(fill, ' ');
    out += sign + body;
  }
}

void appendNumber(std::string& out, const FormatValue& value, const Field& field) {
  const bool hex = field.conversion == 'x' || field.conversion == 'X';
  std::string sign;
  uint64_t magnitude = value.magnitude();
  if (hex) {
    // A negative number as printf shows a negative int: its 32-bit pattern.
    if (value.negative()) magnitude = (0 - magnitude) & (magnitude <= 0x80000000u ? 0xFFFFFFFFu : ~uint64_t(0));
  } else if (value.negative()) {
    sign = "-";
  } else if (field.plus) {
    sign = "+";
  } else if (field.blank) {
    sign = " ";
  }
  std::string body = digitsOf(magnitude, hex ? 16 : 10, field.conversion == 'X');
  if (field.hasPrecision && body.size() < field.precision) body.insert(0, field.precision - body.size(), '0');
  pad(out, sign, body, field, field.zeros && !field.left && !field.hasPrecision);
}

void appendText(std::string& out, const char* text, const Field& field) {
  size_t length = strlen(text);
  if (field.hasPrecision && field.precision < length) length = field.precision;
  pad(out, std::string(), std::string(text, length), field, false);
}

}  // namespace

void appendFormatted(std::string& out, const char* format, const FormatValue* values, size_t count) {
  if (!format) return;
  size_t used = 0;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      const char* next = strchr(p, '%');
      const size_t length = next ? static_cast<size_t>(next - p) : strlen(p);
      out.append(p, length);
      p += length;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    Field field;
    const char* after = parseField(p + 1, &field);
    if (!after || used == count) {
      out += '%';  // left as written
      ++p;
      continue;
    }
    const FormatValue& value = values[used++];
    if (value.isText())
      appendText(out, value.text(), field);
    else if (field.conversion == 'c' && !value.negative() && value.magnitude() > 0 && value.magnitude() < 256)
      pad(out, std::string(), std::string(1, static_cast<char>(value.magnitude())), field, false);
    else
      appendNumber(out, value, field);
    p = after;
  }
}

}  // namespace platform
