// Names between the ANSI code page (1252) and the UTF-8 of the Linux file system,
// and the case folding Windows applies to names. Internal to the platform library.
#pragma once
#include <stdint.h>

#include <string>

namespace platform {
namespace posix {

// The Unicode character of an ANSI byte. The five bytes 1252 leaves undefined map to
// the C1 controls of the same value, as Windows maps them, so every byte survives.
uint32_t ansiToUnicode(unsigned char c);
// The ANSI byte of a Unicode character; '?' when 1252 has none.
unsigned char unicodeToAnsi(uint32_t c);

std::string ansiToUtf8(const std::string& ansi);
// Characters 1252 lacks, and bytes that are not UTF-8, become '?'.
std::string utf8ToAnsi(const std::string& utf8);

// Decodes one UTF-8 character at text[*at] and advances *at. A byte that does not
// start a valid sequence decodes alone to 0xDC00 + byte, a value no valid name
// yields, so that such names compare equal only to themselves.
uint32_t nextUnicode(const std::string& text, size_t* at);
constexpr uint32_t kRawByte = 0xDC00;

// The upper case Windows compares names with.
uint32_t upperCase(uint32_t c);

}  // namespace posix
}  // namespace platform
