#include "platform/posix/wildcard.h"

#include "platform/posix/codepage.h"

namespace platform {
namespace posix {

namespace {

// The usual backtracking match over "*" and "?"; when the name is used up, the
// rest of the mask may still be stars and dots (".*" matches no extension).
bool matchRuns(const char32_t* mask, size_t maskSize, const std::u32string& name) {
  size_t m = 0, n = 0, star = std::u32string::npos, resume = 0;
  while (n < name.size()) {
    if (m < maskSize && (mask[m] == U'?' || (mask[m] != U'*' && mask[m] == name[n]))) {
      ++m, ++n;
    } else if (m < maskSize && mask[m] == U'*') {
      star = m++;
      resume = n;
    } else if (star != std::u32string::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < maskSize && (mask[m] == U'*' || mask[m] == U'.')) ++m;
  return m == maskSize;
}

}  // namespace

std::u32string foldedName(const std::string& utf8) {
  std::u32string folded;
  folded.reserve(utf8.size());
  size_t at = 0;
  while (at < utf8.size()) folded.push_back(static_cast<char32_t>(upperCase(nextUnicode(utf8, &at))));
  return folded;
}

bool wildcardMatch(const std::u32string& mask, const std::u32string& name) {
  size_t size = mask.size();
  while (size > 0 && mask[size - 1] == U'.') --size;
  if (size < mask.size()) {
    // "name." asks for an empty extension: a name with no dot, unless the mask
    // itself has one before the trailing dots.
    bool maskHasDot = mask.find(U'.') < size;
    if (!maskHasDot && name.find(U'.') != std::u32string::npos) return false;
  }
  return matchRuns(mask.data(), size, name);
}

std::u16string folderOrderKey(const std::u32string& folded) {
  std::u16string key;
  key.reserve(folded.size());
  for (char32_t c : folded) {
    if (c < 0x10000) {
      key.push_back(static_cast<char16_t>(c));
    } else {
      key.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return key;
}

}  // namespace posix
}  // namespace platform
