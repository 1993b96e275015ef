/*
 * Picks the archive entry that best matches a wanted relative path, scoring the characters the two
 * share at their ends from the last matched backslash on. The chooser buckets entries by a
 * case-folded hash of their file name, so choose scores only entries whose name could match. It
 * holds a reference to the entry list, which must outlive it.
 */
#include "installer/core/entry_choice.h"

#include <stdint.h>

namespace installer {
namespace {

char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the file name starts: after the last backslash; npos without one (such a text
// scores nothing).
size_t nameStart(const std::string& text) {
  size_t slash = text.rfind('\\');
  return slash == std::string::npos ? slash : slash + 1;
}

// The file name's hash, without regard to case.
uint32_t nameHash(const std::string& text, size_t start) {
  uint32_t hash = 2166136261u;
  for (size_t k = start; k < text.size(); ++k) hash = (hash ^ static_cast<uint8_t>(folded(text[k]))) * 16777619u;
  return hash;
}

}  // namespace

int entryScore(const std::string& wanted, const std::string& entry) {
  size_t length = wanted.size() < entry.size() ? wanted.size() : entry.size();
  int score = 0;
  bool counting = false;
  // Example: wanted "\doc\readme.txt" against "src\doc\readme.txt" matches all 15 compared
  // characters. The backslash 11th from the end starts the count, so the score is 5.
  for (size_t k = 1; k <= length; ++k) {
    char w = wanted[wanted.size() - k];
    if (folded(w) != folded(entry[entry.size() - k])) break;
    if (w == '\\') counting = true;
    if (counting) ++score;
  }
  return score;
}

EntryChooser::EntryChooser(const std::vector<std::string>& entries) : entries_(entries), buckets_(1) {
  while (buckets_ < 2 * entries.size()) buckets_ <<= 1;
  links_.assign(buckets_ + entries.size(), -1);
  // Backwards, so that each bucket lists its entries in their order.
  for (size_t i = entries.size(); i-- > 0;) {
    size_t start = nameStart(entries[i]);
    // An entry without a backslash goes into no bucket, which agrees with its score of zero.
    if (start == std::string::npos) continue;
    size_t bucket = nameHash(entries[i], start) & (buckets_ - 1);
    links_[buckets_ + i] = links_[bucket];
    links_[bucket] = static_cast<int>(i);
  }
}

int EntryChooser::choose(const std::string& wanted) const {
  size_t start = nameStart(wanted);
  if (start == std::string::npos) return -1;
  int best = -1;
  int bestScore = 0;
  for (int i = links_[nameHash(wanted, start) & (buckets_ - 1)]; i >= 0; i = links_[buckets_ + i]) {
    int score = entryScore(wanted, entries_[i]);
    // The strict comparison keeps the earlier entry among equals, since each bucket lists its
    // entries in their order.
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

int chooseEntry(const std::string& wanted, const std::vector<std::string>& entries) {
  return EntryChooser(entries).choose(wanted);
}

}  // namespace installer
