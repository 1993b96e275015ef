// Turns the items of a call into work: each item is split into a directory and a
// file pattern; the directory gets an entry (unless it is a bare drive root), the
// pattern is searched there (and, recursively, in every subdirectory), hidden and
// system files are passed over unless the call includes them, and every match either
// selects the existing entry of the same name or becomes a new name. The archive
// itself is never taken. An item that matches nothing is passed over silently; a
// directory that exists but cannot be searched is reported and left out.
//
// With recursion, an item that names a directory stands for everything under it; a
// directory link that leads back into the directories being walked is not followed.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/zip/zip_call.h"
#include "archive/zip/zip_entry.h"

#include "platform/platform.h"

namespace zipengine {

class ItemScanner {
 public:
  // archiveFullPath: the archive as platform::fullPath gives it.
  ItemScanner(Call& call, std::vector<ZipEntry>& existing, std::vector<NewName>& newNames,
              const std::string& archiveFullPath);

  // Add, update, freshen: 0, or 9 when the caller cancelled during a recursive search.
  int scan(const std::string& item);
  // Delete: selects the entries the item names; false when it names none.
  bool selectForDelete(const std::string& item);
  // Whether a directory or search was left out (each one has been warned about).
  bool leftOut() const { return leftOut_; }

 private:
  std::string nameOf(const std::string& path, bool isDirectory) const;
  std::string keyOf(const std::string& name) const;
  void addDirectory(const std::string& path);
  void addMatch(const std::string& directory, const platform::FindData& data);
  void take(const std::string& path, const std::string& name, uint32_t attributes, platform::FileTime utc,
            bool isDirectory);
  // False when the search failed for another reason than finding nothing.
  bool searchFiles(const std::string& directory, const std::string& pattern);
  void leaveOut(const std::string& path);
  int walk(const std::string& directory, const std::string& pattern, bool top);
  bool hiddenSkipped(uint32_t attributes) const;

  Call& call_;
  std::vector<ZipEntry>& existing_;
  std::vector<NewName>& newNames_;
  std::string archiveFullPath_;
  std::string base_;  // the current item's directory, for relative names
  std::unordered_map<std::string, size_t> existingByName_;  // lower-case name as read back -> index
  std::vector<platform::FileIdentity> openDirectories_;     // the walk's current descent
  bool leftOut_ = false;
};

// Lower-case form of an ANSI name, for comparisons without regard to case.
std::string foldedName(const std::string& name);

}  // namespace zipengine
