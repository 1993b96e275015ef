// The installer's languages: the table of language codes and their two-letter tags,
// the languages the user can choose, the conditions written as bracketed codes or
// tags ("[5]", "[FR][GE]"), and the choice among "|"-separated alternatives of a
// feature name or shortcut title.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "package/package_format.h"

namespace installer {

struct LanguageRow {
  uint32_t code;
  char tag[3];  // two letters and a zero
  const char* name;
};
// Every language the conditions know. "PO" stands twice (Portuguese and Polish).
extern const LanguageRow kLanguageTable[];
extern const size_t kLanguageTableSize;

// A language the user can choose; its position in kOfferedLanguages is its bit in the
// package header's excluded-language mask.
struct OfferedLanguage {
  uint32_t code;
  const char* name;
  int icon;  // resource id of its flag
};
constexpr size_t kOfferedLanguageCount = 8;
extern const OfferedLanguage kOfferedLanguages[kOfferedLanguageCount];

// The positions in kOfferedLanguages (0 to 7, in order) that the mask leaves offered;
// returns how many were written.
size_t offeredLanguages(uint32_t excludedMask, size_t (&positions)[kOfferedLanguageCount]);

// Language code 1 English, 5 French, 3 Spanish, 4 German, 46 Swedish, 6 Italian,
// 86 Chinese, 2000 Japanese, from the primary language (low 10 bits) of a Windows
// locale id; English for any other.
uint32_t languageOfLocale(uint32_t lcid);
// The language a run starts with: an uninstall keeps the code it was installed with,
// any other run follows the user's locale.
uint32_t defaultLanguage(bool uninstall, uint32_t previousCode, uint32_t userLcid);
// The position in kOfferedLanguages the language choice starts at: the default
// language's own when it is offered, else the first offered one; -1 when the mask
// offers none (the default code stays in force).
int startingLanguagePosition(uint32_t excludedMask, uint32_t defaultCode);

// True when the text is empty, or when one of its "[" is followed by the code in
// decimal, or by a tag of kLanguageTable (either case) whose row has that code.
bool matchLanguageTag(uint32_t code, package::Slice text);
// A text without "|" as it stands. Otherwise the first "|"-separated alternative that
// matches the code (else the last), cut at its first "[". Points into the text.
package::Slice selectLanguageText(uint32_t code, package::Slice text);

}  // namespace installer
