/*
 * Splits the language string into rows of name and id, in the given order, and finds a row by its
 * id. The built-in table is parsed from a text of the interface language.
 */
#include "language_table.h"

#include <cstdlib>

#include "strings/texts.h"

namespace builder {

LanguageTable LanguageTable::parse(const std::string& text) {
  LanguageTable table;
  size_t start = 0;
  // The "<=" lets the entry after the last ";" be read. An empty entry, as after a trailing ";",
  // has no "=" and is skipped.
  while (start <= text.size() && table.size() < kMaxRows) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    size_t eq = entry.find('=');
    if (eq != std::string::npos) {
      unsigned id = static_cast<unsigned>(std::strtoul(entry.c_str() + eq + 1, nullptr, 10));
      table.rows_.push_back(Language{entry.substr(0, eq), id});
    }
    start = end + 1;
  }
  return table;
}

LanguageTable LanguageTable::builtIn() { return parse(texts::text(kTextLanguageTable)); }

int LanguageTable::rowOfId(unsigned id) const {
  for (int i = 0; i < size(); ++i)
    if (rows_[i].id == id) return i;
  return -1;
}

}  // namespace builder
