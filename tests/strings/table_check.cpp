/*
 * Support for checking a string table: placeholderKinds walks a format the way printf does,
 * tableProblems compares the English and French kinds of each entry and gathers one line per
 * problem, and declaredIds scans a header's text for enumerator values. The texts tests feed
 * declaredIds' output into tableProblems, with the ids from the header as the declared set.
 */
#include "tests/strings/table_check.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <map>

namespace strings_test {
namespace {

// The argument kind of a conversion character, or "" when it is not one.
std::string kindOf(char conversion) {
  // 'c' folds with d because a char passed through varargs is promoted to int.
  if (strchr("dic", conversion)) return "d";
  if (strchr("uoxX", conversion)) return "u";
  // Every floating conversion folds into "f" because a float passed through varargs is promoted to
  // double.
  if (strchr("feEgGaA", conversion)) return "f";
  if (conversion == 's' || conversion == 'p' || conversion == 'n') return std::string(1, conversion);
  return "";
}

bool isIdentifierCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string joined(const std::vector<std::string>& kinds) {
  std::string out;
  for (const std::string& k : kinds) out += "%" + k;
  return out;
}

}  // namespace

std::vector<std::string> placeholderKinds(const char* format) {
  std::vector<std::string> kinds;
  for (const char* at = format; *at != 0; ++at) {
    if (*at != '%') continue;
    ++at;
    // "%%" takes no argument; the loop's own increment then steps past the second '%'.
    if (*at == '%') continue;
    while (*at != 0 && strchr("-+ #0", *at)) ++at;
    // A '*' width reads an int argument ahead of the value, so it adds a "d" first.
    if (*at == '*') kinds.push_back("d"), ++at;
    while (*at >= '0' && *at <= '9') ++at;
    if (*at == '.') {
      ++at;
      if (*at == '*') kinds.push_back("d"), ++at;
      while (*at >= '0' && *at <= '9') ++at;
    }
    std::string length;
    while (*at != 0 && strchr("hlLqjzt", *at)) length += *at++;
    // The Microsoft "I64" length prefix is kept as part of the kind.
    if (strncmp(at, "I64", 3) == 0) length += "I64", at += 3;
    // A '%' at the very end of the format has no conversion and gives "bad".
    const std::string kind = *at != 0 ? kindOf(*at) : "";
    if (kind.empty()) {
      kinds.push_back("bad");
      // Stops at the terminator, because the loop's increment would otherwise read past it. For an
      // unknown character, the increment skips it and scanning goes on.
      if (*at == 0) break;
      continue;
    }
    // For example, "%8.8x" skips width and precision and gives "u", and "%lu" gives "lu".
    kinds.push_back(length + kind);
  }
  return kinds;
}

std::vector<std::string> tableProblems(const texts::TextTable& table, const std::vector<int>& declared) {
  std::vector<std::string> problems;
  std::map<int, int> seen;
  for (size_t i = 0; i < table.count; ++i) {
    const texts::TextEntry& e = table.entries[i];
    const std::string id = std::to_string(e.id);
    // The count reaches 2 only once, so an id that appears three times is reported once, at its
    // second entry.
    if (++seen[e.id] == 2) problems.push_back(id + ": id twice");
    if (!e.english || !*e.english) problems.push_back(id + ": no English text");
    if (!e.french || !*e.french) problems.push_back(id + ": no French text");
    // A null text cannot be scanned, so the comparison is skipped. Empty texts are still compared
    // and have no kinds.
    if (!e.english || !e.french) continue;
    const std::vector<std::string> english = placeholderKinds(e.english), french = placeholderKinds(e.french);
    // "bad" is reported as unknown only when both languages agree; otherwise the mismatch line
    // already covers it.
    if (english != french)
      problems.push_back(id + ": English takes " + joined(english) + ", French " + joined(french));
    else if (std::find(english.begin(), english.end(), "bad") != english.end())
      problems.push_back(id + ": a placeholder printf does not know");
  }
  for (int id : declared)
    if (!seen.count(id)) problems.push_back(std::to_string(id) + ": declared, not in the table");
  return problems;
}

std::vector<int> declaredIds(const std::string& header, const std::string& prefix) {
  std::vector<int> ids;
  for (size_t at = header.find(prefix); at != std::string::npos; at = header.find(prefix, at + 1)) {
    // A match inside a longer identifier, such as "xkText", is skipped.
    if (at > 0 && isIdentifierCharacter(header[at - 1])) continue;
    size_t end = at;
    while (end < header.size() && isIdentifierCharacter(header[end])) ++end;
    while (end < header.size() && header[end] == ' ') ++end;
    // The name must be followed by "=", so a use of the enumerator elsewhere is not taken as a
    // declaration.
    if (end >= header.size() || header[end] != '=') continue;
    ++end;
    while (end < header.size() && header[end] == ' ') ++end;
    const size_t digits = end;
    while (end < header.size() && header[end] >= '0' && header[end] <= '9') ++end;
    // Only names with a number after the "=" count, so "kTextDone = 170," gives 170.
    if (end > digits) ids.push_back(std::stoi(header.substr(digits, end - digits)));
  }
  return ids;
}

}  // namespace strings_test
