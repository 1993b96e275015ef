// Small text helpers for the paths and names both archive engines handle. Texts are
// ANSI (code page 1252 on Linux); comparisons without regard to case fold ASCII and
// the accented letters of 1252, as Windows does for such names.
#pragma once
#include <stddef.h>

namespace archive {

// Copies a path from a command record: double quotes dropped, "/" turned into "\",
// cut to size - 1 bytes. Returns the length written.
size_t copyRecordPath(const char* path, char* out, size_t size);

// Lower and upper case of one ANSI character (1252 letters included).
char lowerAnsi(char c);
char upperAnsi(char c);

// 0 when a and b are equal without regard to case; otherwise the sign of the first
// difference of their lower-case forms.
int compareNoCase(const char* a, const char* b);
bool equalNoCase(const char* a, const char* b);
// Whether text ends with suffix, without regard to case.
bool endsWithNoCase(const char* text, const char* suffix);

// The position just after the last "\" or "/" of path (path itself when none).
const char* lastComponent(const char* path);

// Copies at most size - 1 bytes of text and a terminating zero; returns the length.
size_t copyText(const char* text, char* out, size_t size);

}  // namespace archive
