/*
 * Finds a text by a linear scan for the first entry with the id, and keeps the process language,
 * fixed from the user's language on first use unless set before.
 */
#include "strings/text_table.h"

#include "platform/platform.h"

namespace texts {
namespace {

int g_language = 0;  // 0: not chosen yet

}  // namespace

const char* lookUp(const TextTable& table, int id, int language) {
  for (size_t i = 0; i < table.count; ++i) {
    const TextEntry& e = table.entries[i];
    if (e.id == id) return language == kFrench ? e.french : e.english;
  }
  return "";
}

int language() {
  if (g_language == 0) g_language = platform::userLanguage() == kFrench ? kFrench : kEnglish;
  return g_language;
}

void setLanguage(int lang) { g_language = lang == kFrench ? kFrench : kEnglish; }

}  // namespace texts
