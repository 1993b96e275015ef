// What every program's string table shares: the entry layout, the lookup by id and the
// current language. Each program has one table of its own (builder_texts.cpp,
// installer_texts.cpp) with the ids its formats and dialogs use, each text in English
// and French. Built without exceptions: the installer links it.
#pragma once
#include <stddef.h>

namespace texts {

constexpr int kEnglish = 9;
constexpr int kFrench = 12;

struct TextEntry {
  int id;
  const char* english;
  const char* french;  // ANSI, code page 1252, like every text the programs handle
};

struct TextTable {
  const TextEntry* entries;
  size_t count;
};

template <size_t n>
constexpr TextTable tableOf(const TextEntry (&entries)[n]) {
  return TextTable{entries, n};
}

// The text with that id in a language (French for kFrench, else English), or "" when
// the table has no such id.
const char* lookUp(const TextTable& table, int id, int language);

// The current language of the process: the user's by default (platform::userLanguage()).
int language();
void setLanguage(int language);

}  // namespace texts
