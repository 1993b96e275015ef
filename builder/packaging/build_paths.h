// How the build forms the paths it reads from: shared by the walk and by the checks
// that run before it.
#pragma once
#include <string>
#include <vector>

#include "builder/project/tree.h"
#include "platform/platform.h"

namespace builder {

// "a\b" from "a" and "b"; no second backslash when `a` already ends with one.
inline std::string joinPath(const std::string& a, const std::string& b) {
  if (!a.empty() && a.back() == '\\') return a + b;
  return a + "\\" + b;
}

// The folder a FileSet's files come from: an absolute folder as it stands; any other
// is relative to the project's directory (written "\dir" or "dir").
inline std::string sourceFolderPath(const std::string& projectDirectory, const std::string& folderValue) {
  std::string folder = backslashed(folderValue);
  if (isAbsolutePath(folder)) return folder;
  return collapseDotDot(folder.empty() || folder[0] != '\\' ? joinPath(projectDirectory, folder)
                                                             : projectDirectory + folder);
}

// Calls visit(folder) for each folder of a Feature, in document order: the folders found
// in its members other than its sub-features.
template <typename Visit>
void forEachFolder(XmlNode* feature, Visit&& visit) {
  for (int i = 0; i < feature->childCount(); ++i) {
    if (feature->child(i)->name == "installation-item") continue;
    for (XmlNode* folder = findNode(feature->child(i), "folder"); folder; folder = folder->nextSibling())
      if (folder->name == "folder") visit(folder);
  }
}

// The path a member of a folder names: a `file` its name, any other member its mask,
// after the member's folder (a full path).
inline std::string memberSourcePath(const std::string& folder, const XmlNode* member) {
  return joinPath(folder, backslashed(attributeOr(member, member->name == "file" ? "name" : "mask")));
}

// The names of the files (not folders) a directory search finds, in its order.
inline std::vector<std::string> fileNamesMatching(const std::string& pattern) {
  std::vector<std::string> names;
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst(pattern.c_str(), &data, &find) != 0) return names;
  do {
    if (!(data.attributes & platform::kAttrDirectory)) names.push_back(data.name);
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  return names;
}

}  // namespace builder
