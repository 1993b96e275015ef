// Entry names in UTF-8 (general purpose flag bit 11) and in the ANSI code page of this
// system's archives, 1252. Both engines convert with this one table, so that a name
// written in UTF-8 reads back as the ANSI bytes it was made from, on either system.
#pragma once
#include <stddef.h>

namespace archive {

// The longest UTF-8 form of one ANSI byte.
constexpr size_t kUtf8PerAnsi = 3;

// Writes the UTF-8 form of a zero-terminated ANSI text into out (size bytes, at least
// kUtf8PerAnsi * length + 1 for the whole text) and returns its length. Every byte has
// one: the five bytes 1252 leaves undefined stand for the C1 controls of the same
// value, as Windows reads them.
size_t ansiToUtf8(const char* ansi, char* out, size_t size);

// Converts a zero-terminated UTF-8 text to ANSI in place and returns the new length
// (never longer). Decoding is strict: a malformed, truncated, overlong or surrogate
// sequence, or one past U+10FFFF, becomes one "?" for its longest valid beginning (at
// least its first byte), as are characters 1252 lacks.
size_t utf8ToAnsi(char* text);

// Whether text is valid UTF-8 holding at least one character outside ASCII.
bool isNonAsciiUtf8(const char* text);

}  // namespace archive
