#include "installer/core/folder_tree.h"

#include <vector>

#include "platform/platform.h"

namespace installer {
namespace {

// Windows marks links and junctions so; their target is not part of the installation.
constexpr uint32_t kAttrReparsePoint = 0x400;

struct Entry {
  std::string name;
  uint32_t attributes;
};

// The folder's entries, read before any of them is changed.
std::vector<Entry> entriesOf(const std::string& folder) {
  std::vector<Entry> entries;
  platform::FindData data;
  platform::Find* find = nullptr;
  if (platform::findFirst((folder + "\\*.*").c_str(), &data, &find) != 0) return entries;
  do {
    entries.push_back({data.name, data.attributes});
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  return entries;
}

}  // namespace

bool removeEmptiedTree(const std::string& folder) {
  for (const Entry& entry : entriesOf(folder)) {
    if (entry.attributes & kAttrReparsePoint) continue;
    const std::string path = folder + "\\" + entry.name;
    if (entry.attributes & platform::kAttrReadOnly) platform::fileSetAttributes(path.c_str(), platform::kAttrNormal);
    if ((entry.attributes & platform::kAttrDirectory) && entry.name[0] != '.' && !removeEmptiedTree(path)) break;
  }
  return platform::directoryRemove(folder.c_str()) == 0;
}

}  // namespace installer
