// Building and splitting the Package's comma-separated text.
#include <stdlib.h>
#include <string.h>

#include "package/package_format.h"

namespace package {

TextBuffer::~TextBuffer() { free(data_); }

// Reserves room for more bytes plus the terminating zero. Capacity starts at 256 and doubles, so
// size 250 with more 10 needs 261 and grows to 512. The check before each doubling stops the
// capacity from overflowing. Once failed_ is set, nothing here clears it, so every later append is
// dropped and the caller only needs to check once, at the end.
bool TextBuffer::reserve(size_t more) {
  if (failed_) return false;
  if (size_ + more + 1 <= capacity_) return true;
  size_t capacity = capacity_ ? capacity_ : 256;
  while (capacity < size_ + more + 1) {
    if (capacity > (SIZE_MAX >> 1)) {
      failed_ = true;
      return false;
    }
    capacity *= 2;
  }
  // When realloc fails, data_ still holds the old block, so the destructor still frees it.
  char* grown = static_cast<char*>(realloc(data_, capacity));
  if (!grown) {
    failed_ = true;
    return false;
  }
  data_ = grown;
  capacity_ = capacity;
  return true;
}

void TextBuffer::append(const char* bytes, size_t length) {
  if (!reserve(length)) return;
  if (length) memcpy(data_ + size_, bytes, length);
  size_ += length;
  // The text stays zero-terminated after every append, including an append of length 0.
  data_[size_] = 0;
}

void TextBuffer::append(const char* text) { append(text, text ? strlen(text) : 0); }

void TextBuffer::appendChar(char c) { append(&c, 1); }

// Ten digits hold the largest uint32_t, 4294967295. The digits are stored least significant first
// and appended in reverse. The do-while writes "0" for zero.
void TextBuffer::appendUnsigned(uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) appendChar(digits[--n]);
}

void TextBuffer::appendSigned(int32_t value) {
  if (value < 0) {
    appendChar('-');
    // Negating in unsigned arithmetic gives the magnitude even for INT32_MIN: -2147483648 becomes
    // 2147483648.
    appendUnsigned(0u - static_cast<uint32_t>(value));
  } else {
    appendUnsigned(static_cast<uint32_t>(value));
  }
}

void TextBuffer::appendHex8(uint32_t value) {
  static const char kHex[] = "0123456789abcdef";
  char digits[8];
  // The output is always eight lower-case digits, so 0x1a becomes "0000001a".
  for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = kHex[value & 15];
  append(digits, 8);
}

void TextBuffer::appendTime(platform::FileTime t) {
  appendHex8(t.low);
  appendChar(',');
  appendHex8(t.high);
}

bool Slice::equals(const char* text) const { return strlen(text) == size && memcmp(text, data, size) == 0; }

uint32_t Slice::toUnsigned() const {
  uint32_t value = 0;
  // Reading stops at the first non-digit, and an empty slice gives 0.
  for (size_t i = 0; i < size && data[i] >= '0' && data[i] <= '9'; ++i) value = value * 10 + static_cast<uint32_t>(data[i] - '0');
  return value;
}

int32_t Slice::toSigned() const {
  // For "-12", 0u - 12 is cast back to int32_t and gives -12.
  if (size && data[0] == '-') return static_cast<int32_t>(0u - Slice{data + 1, size - 1}.toUnsigned());
  return static_cast<int32_t>(toUnsigned());
}

uint32_t Slice::hexToUnsigned() const {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    // Both letter cases are accepted, and reading stops at the first character that is not a hex
    // digit.
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

void Slice::copyTo(char* out, size_t outSize) const {
  if (outSize == 0) return;
  // Longer text is cut to outSize - 1 bytes, and the zero is always written.
  size_t n = size < outSize - 1 ? size : outSize - 1;
  if (n) memcpy(out, data, n);
  out[n] = 0;
}

FieldSplitter::FieldSplitter(const char* line, size_t length) : at_(line), end_(line + length) {
  // One trailing "\n" and then one "\r" are dropped, so "a,b\r\n" splits into "a" and "b".
  if (end_ > at_ && end_[-1] == '\n') --end_;
  if (end_ > at_ && end_[-1] == '\r') --end_;
}

bool FieldSplitter::next(Slice* field) {
  if (done_) return false;
  // "a,,b" gives "a", "" and "b". "a," ends with an empty field, and an empty line gives one empty
  // field.
  const char* comma = static_cast<const char*>(memchr(at_, ',', static_cast<size_t>(end_ - at_)));
  if (!comma) {
    *field = Slice{at_, static_cast<size_t>(end_ - at_)};
    done_ = true;
    return true;
  }
  *field = Slice{at_, static_cast<size_t>(comma - at_)};
  at_ = comma + 1;
  return true;
}

bool LineReader::next(Slice* line) {
  if (at_ >= end_) return false;
  // A last line without a newline is still returned, and a "\r" just before the newline is
  // dropped.
  const char* lf = static_cast<const char*>(memchr(at_, '\n', static_cast<size_t>(end_ - at_)));
  const char* stop = lf ? lf : end_;
  const char* last = stop;
  if (last > at_ && last[-1] == '\r') --last;
  *line = Slice{at_, static_cast<size_t>(last - at_)};
  at_ = lf ? lf + 1 : end_;
  return true;
}

}  // namespace package
