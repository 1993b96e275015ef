// Which archive entry holds a wanted file: the entry whose name ends most like the
// file's relative path ("\doc\readme.txt"), compared from the end, folder by folder.
// An archive names its entries by their whole source paths, so the name alone cannot
// tell apart equal file names from different sub-folders; the folders can.
#pragma once
#include <stddef.h>

#include <string>
#include <vector>

namespace installer {

// Compares the two texts from their ends, without regard to case, over at most the
// shorter length, up to the first difference. Characters matched before the first
// matched backslash score nothing; from it on (itself included) each scores one.
int entryScore(const std::string& wanted, const std::string& entry);

// The entries by their file name (after the last backslash), so that a choice weighs
// only those that can score: a point needs the whole file name and the backslash
// before it, so an archive of many files costs a few comparisons a file, not one per
// entry.
class EntryChooser {
 public:
  explicit EntryChooser(const std::vector<std::string>& entries);
  // The position of the entry with the highest score (the earlier among equals), or -1
  // when no entry scores a point.
  int choose(const std::string& wanted) const;

 private:
  const std::vector<std::string>& entries_;
  size_t buckets_;
  // The first entry of each bucket, then each entry's next one in its bucket (-1: none),
  // in the entries' order.
  std::vector<int> links_;
};

// The same choice for one wanted file.
int chooseEntry(const std::string& wanted, const std::vector<std::string>& entries);

}  // namespace installer
