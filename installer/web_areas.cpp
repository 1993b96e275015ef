#include "web_areas.h"

namespace installer {

// The areas have external linkage, `used` and are read only through volatile accesses,
// so that the compiler neither drops them, nor moves them to read-only data, nor folds
// their initial text into the code: the builder changes them in the file.
__attribute__((used)) char gWebAddressArea[kWebAreaSize] = "***VELDSETUP-WEBADDR***";
__attribute__((used)) char gWebPathArea[kWebAreaSize] = "***VELDSETUP-WEBPATH***";

namespace {

// The marker is compared in pieces, so that no second copy of it is in the program.
bool startsWith(const char* text, const char* prefix, size_t* at) {
  for (; *prefix != 0; ++prefix, ++*at) {
    if (text[*at] != *prefix) return false;
  }
  return true;
}

bool holdsMarker(WebArea which, const char* text) {
  size_t at = 0;
  return startsWith(text, "***VELDSETUP-WEB", &at) &&
         startsWith(text, which == kWebAddress ? "ADDR" : "PATH", &at) &&
         startsWith(text, "***", &at);
}

}  // namespace

void readWebArea(WebArea which, const volatile char* area, char (&out)[kWebAreaSize]) {
  size_t length = 0;
  while (length < kWebAreaSize - 1 && area[length] != 0) {
    out[length] = area[length];
    ++length;
  }
  out[length] = 0;
  if (holdsMarker(which, out)) out[0] = 0;
}

void webAddress(char (&out)[kWebAreaSize]) { readWebArea(kWebAddress, gWebAddressArea, out); }

void webPath(char (&out)[kWebAreaSize]) { readWebArea(kWebPath, gWebPathArea, out); }

}  // namespace installer
