// Language codes, tags and the choice of a text by language.
#include "installer/core/languages.h"

#include <string.h>

namespace installer {

// tagMatches scans every row and requires both code and tag to match, so the twice-used "PO"
// stands for 11 or 1045 depending on the code asked about.
const LanguageRow kLanguageTable[] = {
    {1, "EN", "English"},     {2, "FI", "Finnish"},    {3, "SP", "Spanish"},   {4, "GE", "German"},
    {5, "FR", "French"},      {6, "IT", "Italian"},    {10, "GR", "Greek"},    {11, "PO", "Portuguese"},
    {12, "UK", "Ukranian"},   {14, "SE", "Serbian"},   {16, "RU", "Russian"},  {31, "DU", "Dutch"},
    {46, "SW", "Swedish"},    {86, "CH", "Chinese"},   {102, "TU", "Turkish"}, {1000, "RO", "Romanian"},
    {1038, "HU", "Hungarian"}, {1045, "PO", "Polish"}, {2000, "JA", "Japanese"},
};
const size_t kLanguageTableSize = sizeof kLanguageTable / sizeof kLanguageTable[0];

// Array order fixes each language's bit in the excluded mask, and `icon` is a resource id.
const OfferedLanguage kOfferedLanguages[kOfferedLanguageCount] = {
    {1, "English", 139}, {5, "French", 138},  {3, "Spanish", 140},  {4, "German", 141},
    {46, "Swedish", 142}, {6, "Italian", 149}, {86, "Chinese", 150}, {2000, "Japanese", 151},
};

size_t offeredLanguages(uint32_t excludedMask, size_t (&positions)[kOfferedLanguageCount]) {
  size_t count = 0;
  for (size_t i = 0; i < kOfferedLanguageCount; ++i)
    if (!(excludedMask & (1u << i))) positions[count++] = i;
  return count;
}

uint32_t languageOfLocale(uint32_t lcid) {
  // For example, 0x040C keeps 12 after masking, which gives French, 5.
  switch (lcid & 0x3ff) {
    case 12: return 5;
    case 10: return 3;
    case 7: return 4;
    case 29: return 46;
    case 16: return 6;
    case 4: return 86;
    case 17: return 2000;
    default: return 1;
  }
}

uint32_t defaultLanguage(bool uninstall, uint32_t previousCode, uint32_t userLcid) {
  return uninstall ? previousCode : languageOfLocale(userLcid);
}

int startingLanguagePosition(uint32_t excludedMask, uint32_t defaultCode) {
  size_t positions[kOfferedLanguageCount];
  size_t count = offeredLanguages(excludedMask, positions);
  if (count == 0) return -1;
  for (size_t i = 0; i < count; ++i)
    if (kOfferedLanguages[positions[i]].code == defaultCode) return static_cast<int>(positions[i]);
  return static_cast<int>(positions[0]);
}

namespace {

// Only ASCII letters are raised, which is all the tags need.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the two characters at `at` (fewer near the end) are a tag of the code.
bool tagMatches(uint32_t code, const char* at, size_t left) {
  // A "[" at or next to the end leaves too few characters to hold a tag.
  if (left < 2) return false;
  for (size_t i = 0; i < kLanguageTableSize; ++i) {
    const LanguageRow& row = kLanguageTable[i];
    if (row.code == code && upper(at[0]) == row.tag[0] && upper(at[1]) == row.tag[1]) return true;
  }
  return false;
}

}  // namespace

bool matchLanguageTag(uint32_t code, package::Slice text) {
  // An empty alternative counts as matching any language, so "A||B" chooses the empty one.
  if (text.size == 0) return true;
  const char* end = text.data + text.size;
  for (const char* at = text.data; at < end; ++at) {
    if (*at != '[') continue;
    const char* after = at + 1;
    size_t left = static_cast<size_t>(end - after);
    // A digit after "[" skips the tag check, so only the decimal reading decides. For example,
    // "[FR]" matches code 5 through its row, and "[GE]" matches 4.
    bool digit = left && *after >= '0' && *after <= '9';
    if (!digit && tagMatches(code, after, left)) return true;
    if (package::Slice{after, left}.toUnsigned() == code) return true;  // letters read as 0
  }
  return false;
}

package::Slice selectLanguageText(uint32_t code, package::Slice text) {
  const char* end = text.data + text.size;
  // Without "|" nothing is cut, so a "[" inside the text is kept.
  if (text.size == 0 || !memchr(text.data, '|', text.size)) return text;
  package::Slice chosen = {text.data, 0};
  // A non-empty alternative without "[" never matches. The last alternative is taken when none
  // matches. For example, "Doku[GE]|Documents" gives "Doku" for 4 and "Documents" for 5.
  for (const char* start = text.data;;) {
    const char* bar = static_cast<const char*>(memchr(start, '|', static_cast<size_t>(end - start)));
    chosen = package::Slice{start, static_cast<size_t>((bar ? bar : end) - start)};
    if (!bar || matchLanguageTag(code, chosen)) break;
    start = bar + 1;
  }
  // The bracketed conditions are cut off, leaving only the words to show.
  const char* bracket = static_cast<const char*>(memchr(chosen.data, '[', chosen.size));
  if (bracket) chosen.size = static_cast<size_t>(bracket - chosen.data);
  return chosen;
}

}  // namespace installer
