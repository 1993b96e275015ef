// The installer image's two text areas: found by their markers, filled by the builder.
#include <string.h>

#include "package/package_format.h"

namespace package {
namespace {

// A marker in pieces, so that code reading an area carries no copy of a whole marker
// (the installer's image must hold each marker only as its area's initial bytes).
constexpr const char* kMarkerStart = "***VELDSETUP-WEB";
constexpr const char* kAddressEnd = "ADDR***";
constexpr const char* kPathEnd = "PATH***";

// What follows the two pieces at the start of text, or nullptr when text does not
// start with them.
constexpr const char* afterPieces(const char* start, const char* end, const char* text) {
  for (; *start != 0; ++start, ++text)
    if (*text != *start) return nullptr;
  for (; *end != 0; ++end, ++text)
    if (*text != *end) return nullptr;
  return text;
}

constexpr bool joinsTo(const char* start, const char* end, const char* whole) {
  const char* rest = afterPieces(start, end, whole);
  return rest != nullptr && *rest == 0;
}
static_assert(joinsTo(kMarkerStart, kAddressEnd, kWebAddressMarker), "web address marker");
static_assert(joinsTo(kMarkerStart, kPathEnd, kWebPathMarker), "web path marker");

bool startsWithMarker(TextArea which, const char* text) {
  return afterPieces(kMarkerStart, which == kWebAddressArea ? kAddressEnd : kPathEnd, text) != nullptr;
}

}  // namespace

int64_t findTextArea(const uint8_t* image, size_t size, const char* marker) {
  if (size < kMarkerLength) return -1;
  for (size_t at = 0; at + kMarkerLength <= size; ++at) {
    const void* hit = memchr(image + at, marker[0], size - kMarkerLength + 1 - at);
    if (!hit) return -1;
    at = static_cast<size_t>(static_cast<const uint8_t*>(hit) - image);
    if (memcmp(image + at, marker, kMarkerLength) == 0) return static_cast<int64_t>(at);
  }
  return -1;
}

bool fillTextArea(uint8_t* image, size_t size, const char* marker, const char* text) {
  const int64_t found = findTextArea(image, size, marker);
  if (found < 0) return false;
  const size_t at = static_cast<size_t>(found);
  size_t length = strlen(text);
  if (length > kMaxTextAreaText) length = kMaxTextAreaText;
  // An image cut short inside its area keeps what fits, always with the zero.
  if (length > size - at - 1) length = size - at - 1;
  memcpy(image + at, text, length);
  image[at + length] = 0;
  return true;
}

void readTextArea(const uint8_t* image, size_t size, size_t offset, char* out, size_t outSize) {
  if (outSize == 0) return;
  size_t n = 0;
  while (offset + n < size && n < kMaxTextAreaText + 1 && n + 1 < outSize && image[offset + n] != 0) {
    out[n] = static_cast<char>(image[offset + n]);
    ++n;
  }
  out[n] = 0;
}

void readAreaText(TextArea which, const volatile char* area, char (&out)[kTextAreaSize]) {
  size_t length = 0;
  while (length < kTextAreaSize - 1 && area[length] != 0) {
    out[length] = area[length];
    ++length;
  }
  out[length] = 0;
  if (startsWithMarker(which, out)) out[0] = 0;
}

}  // namespace package
