/*
 * Turns the call's items into selections: each path that yields a name either marks the existing
 * entry with the same name, case ignored, or is added as a NewName. scan splits an item into a
 * directory and a pattern, sets base_ for relative names, and either searches that one directory
 * or walks it recursively; walk keeps the identities of the directories it is inside so that a
 * link back to an ancestor stops, and reports places it cannot read through leaveOut.
 * selectForDelete marks existing entries by name alone, without the file system.
 */
#include "archive/zip/item_scan.h"

#include "archive/common/dos_time.h"
#include "archive/common/path_text.h"
#include "archive/zip/internal_name.h"
#include "archive/zip/zip_texts.h"
#include "platform/platform.h"

namespace zipengine {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// A directory as the walk holds it (with its separator, or empty for the current one)
// as a path of its own; a root keeps its separator.
std::string directoryPath(const std::string& directory) {
  // "" gives ".", "\" and "C:\" stay as roots, and "C:\a\" gives "C:\a".
  if (directory.empty()) return ".";
  const bool root = directory.size() == 1 || (directory.size() == 3 && directory[1] == ':');
  if (root || !isSeparator(directory.back())) return directory;
  return directory.substr(0, directory.size() - 1);
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

archive::DosDateTime dosTimeOf(platform::FileTime utc) {
  archive::DosDateTime dos{};
  // Converted to local time first, since the DOS form holds no time zone.
  archive::dosFromFileTimeRoundedUp(platform::toLocalFileTime(utc), &dos);
  return dos;
}

}  // namespace

std::string foldedName(const std::string& name) {
  std::string folded(name);
  for (char& c : folded) c = archive::lowerAnsi(c);
  return folded;
}

ItemScanner::ItemScanner(Call& call, std::vector<ZipEntry>& existing, std::vector<NewName>& newNames,
                         const std::string& archiveFullPath)
    : call_(call), existing_(existing), newNames_(newNames), archiveFullPath_(archiveFullPath) {
  // Built once, so that take and selectForDelete find an entry by key without a search through
  // existing_.
  existingByName_.reserve(existing.size());
  for (size_t i = 0; i < existing.size(); ++i) existingByName_.emplace(foldedName(existing[i].name), i);
}

std::string ItemScanner::nameOf(const std::string& path, bool isDirectory) const {
  NameOptions options;
  // base_ counts only when relativePaths is set; otherwise the name keeps the whole path, less
  // what internalName drops.
  options.storePaths = call_.settings.storePaths;
  options.dosify = call_.settings.dosify;
  if (call_.settings.relativePaths) options.base = base_;
  return internalName(path, isDirectory, options);
}

bool ItemScanner::hiddenSkipped(uint32_t attributes) const {
  return !call_.settings.includeHidden && (attributes & (platform::kAttrHidden | platform::kAttrSystem));
}

std::string ItemScanner::keyOf(const std::string& name) const {
  // Every name reads back whole (a name the OEM page cannot give back is stored in
  // UTF-8), so names are compared as they are, without regard to case.
  return foldedName(name);
}

// An existing entry matched a second time keeps its first path, time and attributes; a new name is
// recorded with its key for later comparison.
void ItemScanner::take(const std::string& path, const std::string& name, uint32_t attributes, platform::FileTime utc,
                       bool isDirectory) {
  if (name.empty()) return;
  std::string key = keyOf(name);
  auto found = existingByName_.find(key);
  if (found != existingByName_.end()) {
    ZipEntry& e = existing_[found->second];
    if (e.selected) return;
    e.selected = true;
    e.path = path;
    e.fileTime = dosTimeOf(utc);
    e.fileAttributes = isDirectory ? platform::kAttrDirectory : attributes;
    return;
  }
  NewName n;
  n.path = path;
  n.name = name;
  n.key = std::move(key);
  n.time = dosTimeOf(utc);
  n.attributes = attributes;
  n.isDirectory = isDirectory;
  newNames_.push_back(std::move(n));
}

void ItemScanner::addDirectory(const std::string& path) {
  // Directory entries are made only when both directory entries and paths are stored.
  if (!call_.settings.directoryEntries || !call_.settings.storePaths) return;
  uint32_t attributes = 0;
  platform::FileTime utc{};
  // A path that cannot be read or is not a directory gives no entry.
  if (platform::fileInfo(path.c_str(), nullptr, &utc, &attributes) != 0 || !(attributes & platform::kAttrDirectory))
    return;
  take(path, nameOf(path, true), attributes, utc, true);
}

void ItemScanner::addMatch(const std::string& directory, const platform::FindData& data) {
  std::string path = directory + data.name;
  // Never the archive itself (it may lie among the files it collects).
  if (archive::equalNoCase(data.name, archive::lastComponent(archiveFullPath_.c_str()))) {
    char full[platform::kMaxPath * 4];
    if (platform::fullPath(path.c_str(), full, sizeof full) == 0 && archive::equalNoCase(full, archiveFullPath_.c_str()))
      return;
  }
  take(path, nameOf(path, false), data.attributes, data.lastWrite, false);
}

// Returns false only when the search fails for a reason other than no match, so an item matching
// nothing is not an error. Subdirectories are skipped here; walk lists them on its own.
bool ItemScanner::searchFiles(const std::string& directory, const std::string& pattern) {
  platform::FindData data;
  platform::Find* find = nullptr;
  const int found = platform::findFirst((directory + pattern).c_str(), &data, &find);
  if (found != 0) return found == platform::kErrNotFound;
  do {
    if (data.attributes & platform::kAttrDirectory) continue;
    if (hiddenSkipped(data.attributes)) continue;
    addMatch(directory, data);
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  return true;
}

void ItemScanner::leaveOut(const std::string& path) {
  call_.warn(kTextCouldNotOpen, path);
  leftOut_ = true;
}

int ItemScanner::walk(const std::string& directory, const std::string& pattern, bool top) {
  // A directory reached again through a link below itself would be walked forever.
  const std::string path = directoryPath(directory);
  platform::FileIdentity identity = {0, 0};
  const int known = platform::fileIdentity(path.c_str(), &identity);
  if (known == platform::kErrNotFound && top) return 0;  // an item that matches nothing
  // Any other failure to identify the directory leaves it out with a warning, and the walk goes on
  // elsewhere.
  if (known != 0) {
    leaveOut(path);
    return 0;
  }
  for (const platform::FileIdentity& open : openDirectories_)
    if (open == identity) return 0;
  // The top directory is not added here; scan adds the item's own directory.
  if (!top) addDirectory(path);

  // One listing gives both the files and the subdirectories when the pattern takes all.
  const bool everything = pattern == "*.*" || pattern == "*";
  // For a narrower pattern the files come from a separate search, and the full listing below only
  // collects subdirectories.
  if (!everything && !searchFiles(directory, pattern)) leaveOut(directory + pattern);
  std::vector<std::string> subdirectories;
  platform::FindData data;
  platform::Find* find = nullptr;
  const int listed = platform::findFirst((directory + "*.*").c_str(), &data, &find);
  if (listed == 0) {
    do {
      // Hidden or system subdirectories are skipped as well unless includeHidden is set, so their
      // whole trees are left out.
      if (hiddenSkipped(data.attributes)) continue;
      if (data.attributes & platform::kAttrDirectory)
        subdirectories.push_back(directory + data.name);
      else if (everything)
        addMatch(directory, data);
    } while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  } else if (listed != platform::kErrNotFound) {
    leaveOut(path);
  }
  // Progress and cancellation are checked once per directory, before descending.
  call_.pollMajor();
  if (call_.cancelled()) return ZIP_ERR_ABORT;
  // The identity stays on openDirectories_ only while this directory's subdirectories are walked.
  openDirectories_.push_back(identity);
  int result = 0;
  for (const std::string& sub : subdirectories)
    if ((result = walk(sub + "\\", pattern, false)) != 0) break;
  openDirectories_.pop_back();
  return result;
}

int ItemScanner::scan(const std::string& item) {
  std::string path(item);
  for (char& c : path)
    if (c == '/') c = '\\';
  // A recursive item without wildcards that names a directory becomes that directory plus "*.*":
  // "C:\Data\" becomes "C:\Data\*.*" and "C:\" becomes "C:\*.*".
  if (call_.settings.recurse && !path.empty() && !hasWildcard(path)) {
    uint32_t attributes = 0;
    std::string trimmed = path;
    while (trimmed.size() > 3 && isSeparator(trimmed.back())) trimmed.pop_back();
    if (platform::fileAttributes(trimmed.c_str(), &attributes) == 0 && (attributes & platform::kAttrDirectory))
      path = trimmed + (isSeparator(trimmed.back()) ? "*.*" : "\\*.*");
  }
  size_t cut = path.find_last_of('\\');
  // "C:a.txt" splits after the colon into "C:" and "a.txt".
  if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') cut = 1;
  std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  std::string pattern = path.substr(directory.size());
  base_ = directory;

  // The item's own directory, unless it is a drive root such as C:\.
  if (directory.size() > 3) addDirectory(directory.substr(0, directory.size() - 1));
  // An item ending in a separator has no pattern and adds nothing after its directory.
  if (pattern.empty()) return 0;
  if (call_.settings.recurse) return walk(directory, pattern, true);
  // Without recursion only files directly in the directory are taken.
  searchFiles(directory, pattern);
  return 0;
}

// The whole item gives the name; the name and the same name with "/" are both tried, so one item
// can select a file entry and a directory entry at once.
bool ItemScanner::selectForDelete(const std::string& item) {
  base_.clear();
  std::string name = nameOf(item, false);
  if (name.empty()) return false;
  bool matched = false;
  for (const std::string& candidate : {name, name + "/"}) {
    auto found = existingByName_.find(keyOf(candidate));
    if (found == existingByName_.end()) continue;
    existing_[found->second].selected = true;
    matched = true;
  }
  return matched;
}

}  // namespace zipengine
