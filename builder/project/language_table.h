// The languages an author can offer, built from the builder's language string:
// "Name=id;Name=id;..." (row number = index). At most 128 rows.
#pragma once
#include <string>
#include <vector>

namespace builder {

struct Language {
  std::string name;
  unsigned id;  // the system's own language number (1 English, 5 French, ...)
};

class LanguageTable {
 public:
  static constexpr int kMaxRows = 128;

  // Parses entries separated by ";", each a name, "=" and a decimal id; an entry
  // without "=" is skipped; rows past kMaxRows are dropped.
  static LanguageTable parse(const std::string& text);
  // The table of the current user-interface language's string.
  static LanguageTable builtIn();

  int size() const { return static_cast<int>(rows_.size()); }
  const Language& row(int index) const { return rows_[index]; }
  // Row of a language id, or -1.
  int rowOfId(unsigned id) const;

 private:
  std::vector<Language> rows_;
};

}  // namespace builder
