// The language choice of the resource reduction.
#include "installer/core/resource_languages.h"

namespace installer {

namespace {
constexpr uint32_t kEnglish = 9;
}

uint32_t preferredPrimaryLanguage(uint32_t languageCode) {
  struct Row {
    uint32_t code, primary;
  };
  static const Row kRows[] = {
      {1, 9}, {3, 10}, {4, 7}, {5, 12}, {6, 16}, {46, 29}, {86, 4}, {2000, 17},
  };
  for (const Row& row : kRows)
    if (row.code == languageCode) return row.primary;
  return kEnglish;
}

size_t keptLanguagePosition(const uint16_t* languages, size_t count, uint32_t preferredPrimary) {
  for (size_t i = 0; i < count; ++i)
    if ((languages[i] & 0xFFu) == preferredPrimary) return i;
  for (size_t i = 0; i < count; ++i)
    if ((languages[i] & 0xFFu) == kEnglish) return i;
  return 0;
}

}  // namespace installer
