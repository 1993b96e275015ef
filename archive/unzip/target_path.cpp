/*
 * Builds a member's path on disk by appending its stored name to the destination folder, component
 * by component. Any component that could point outside the folder or at a device is refused. A
 * second part tests whether stored paths are plain 8.3 names.
 */
#include "archive/unzip/target_path.h"

#include <string.h>

#include "archive/common/path_text.h"
#include "platform/platform.h"

namespace unzip {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Upper-cases length characters of a and compares them with b; they match only when both end
// together, so "CO" or "CONX" is not "CON".
bool equalNoCase(const char* a, size_t length, const char* b) {
  size_t i = 0;
  for (; i < length && b[i]; ++i)
    if (archive::upperAnsi(a[i]) != b[i]) return false;
  return i == length && !b[i];
}

// Windows opens the device, not a file, for these names with any extension.
bool isDeviceName(const char* component, size_t length) {
  // Only the part before the first dot, with trailing blanks removed, is compared: "nul .txt"
  // counts as NUL.
  size_t base = 0;
  while (base < length && component[base] != '.') ++base;
  while (base > 0 && component[base - 1] == ' ') --base;
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (const char* device : kDevices)
    if (equalNoCase(component, base, device)) return true;
  if (base == 4 && component[3] >= '1' && component[3] <= '9')
    return equalNoCase(component, 3, "COM") || equalNoCase(component, 3, "LPT");
  return false;
}

// "..", ".", "..." and the like, blanks included: Windows drops trailing dots and
// blanks, so ".. " would climb like "..".
bool isDotsOnly(const char* component, size_t length) {
  bool dot = false;
  for (size_t i = 0; i < length; ++i) {
    if (component[i] == '.')
      dot = true;
    else if (component[i] != ' ')
      return false;
  }
  return dot;
}

bool isUnsafeComponent(const char* component, size_t length) {
  return memchr(component, ':', length) || isDotsOnly(component, length) || isDeviceName(component, length);
}

bool isDosNameCharacter(unsigned char c) {
  if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // The c != 0 test is needed because strchr also finds the terminator when asked for zero.
  return strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != 0;
}

}  // namespace

TargetResult buildTargetPath(const char* destination, const char* memberName, bool noDirectoryNames, char* out,
                             size_t size, bool* isDirectory) {
  const size_t nameLength = strlen(memberName);
  *isDirectory = nameLength > 0 && isSeparator(memberName[nameLength - 1]);
  if (nameLength == 0) return kTargetEmpty;
  // A leading separator would make the path absolute; without directory names only the last
  // component is used, so it does no harm there.
  if (!noDirectoryNames && isSeparator(memberName[0])) return kTargetUnsafe;

  size_t length = archive::copyRecordPath(destination, out, size);
  if (length == 0 || out[length - 1] != '\\') {
    if (length + 1 >= size) return kTargetTooLong;
    out[length++] = '\\';
    out[length] = '\0';
  }
  // Without directory names only the last component counts (none for a directory).
  const char* start = memberName;
  if (noDirectoryNames) {
    // For a directory member the loop then sees no component, and the target is the destination
    // folder itself.
    start = *isDirectory ? memberName + nameLength : archive::lastComponent(memberName);
  }
  const char* end = memberName + nameLength;
  for (const char* p = start; p < end;) {
    const char* q = p;
    while (q < end && !isSeparator(*q)) ++q;
    const size_t componentLength = static_cast<size_t>(q - p);
    // "." names the folder it is in: dropped, as the zip engine drops it when it
    // writes names. A file still needs a name of its own.
    const bool dot = componentLength == 1 && *p == '.';
    if (dot && q == end && !*isDirectory) return kTargetUnsafe;
    if (componentLength && !dot) {
      if (isUnsafeComponent(p, componentLength)) return kTargetUnsafe;
      // Room is checked against both the buffer and the platform path limit, counting the
      // separator or terminator that follows.
      if (length + componentLength + 1 >= size || length + componentLength + 1 >= platform::kMaxPath)
        return kTargetTooLong;
      memcpy(out + length, p, componentLength);
      length += componentLength;
      if (q < end) out[length++] = '\\';
    }
    // Steps over one separator; a run of separators gives empty components, which are skipped, so
    // "a//./b" becomes "a\b".
    p = q < end ? q + 1 : q;
  }
  out[length] = '\0';
  return kTargetOk;
}

bool isPlain83Name(const char* name, size_t length) {
  size_t base = 0;
  while (base < length && name[base] != '.') ++base;
  if (base < 1 || base > 8) return false;
  // The extension is whatever follows the first dot: "README." has an empty extension and fails,
  // while a name with no dot needs none.
  const size_t extension = base < length ? length - base - 1 : 0;
  if (base < length && (extension < 1 || extension > 3)) return false;
  for (size_t i = 0; i < length; ++i) {
    if (i == base) continue;
    if (!isDosNameCharacter(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

bool isPlain83Path(const char* storedName) {
  const char* p = storedName;
  if (!*p) return false;
  while (*p) {
    const char* q = p;
    while (*q && *q != '/') ++q;
    // Components are split on "/" only, and empty ones (from "a//b" or a trailing "/") are
    // skipped; an empty path is never 8.3.
    if (q > p && !isPlain83Name(p, static_cast<size_t>(q - p))) return false;
    p = *q ? q + 1 : q;
  }
  return true;
}

}  // namespace unzip
