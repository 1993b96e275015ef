#include "installer/core/entry_choice.h"

namespace installer {
namespace {

char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int entryScore(const std::string& wanted, const std::string& entry) {
  size_t length = wanted.size() < entry.size() ? wanted.size() : entry.size();
  int score = 0;
  bool counting = false;
  for (size_t k = 1; k <= length; ++k) {
    char w = wanted[wanted.size() - k];
    if (folded(w) != folded(entry[entry.size() - k])) break;
    if (w == '\\') counting = true;
    if (counting) ++score;
  }
  return score;
}

int chooseEntry(const std::string& wanted, const std::vector<std::string>& entries) {
  int best = -1;
  int bestScore = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    int score = entryScore(wanted, entries[i]);
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace installer
