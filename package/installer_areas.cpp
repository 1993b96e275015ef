// The installer's own two text areas. Only the installer refers to them, so only its
// image holds them.
#include "package/package_format.h"

namespace package {

struct InstallerArea {
  char bytes[kTextAreaSize];
};

namespace {

// The area's initial content, made at compile time: the marker is spelled only here,
// as the area's bytes, never as a separate constant the builder could find first.
constexpr InstallerArea areaStartingWith(const char (&marker)[kMarkerLength + 1]) {
  InstallerArea area{};
  for (size_t i = 0; i < kMarkerLength; ++i) area.bytes[i] = marker[i];
  return area;
}

}  // namespace

// External linkage, `used`, and read only through volatile accesses: the compiler
// neither drops the areas, nor moves them to read-only data, nor folds their initial
// text into the code, since the builder changes them in the file.
__attribute__((used)) InstallerArea gWebAddressArea = areaStartingWith(kWebAddressMarker);
__attribute__((used)) InstallerArea gWebPathArea = areaStartingWith(kWebPathMarker);

void ownAreaText(TextArea which, char (&out)[kTextAreaSize]) {
  readAreaText(which, (which == kWebAddressArea ? gWebAddressArea : gWebPathArea).bytes, out);
}

}  // namespace package
