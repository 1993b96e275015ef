// Directory search on Linux: the whole folder is read, matched and sorted at
// findFirst, since Linux returns entries in no useful order.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/path_shape.h"
#include "platform/platform.h"
#include "platform/posix/codepage.h"
#include "platform/posix/errors.h"
#include "platform/posix/file_status.h"
#include "platform/posix/resolve.h"
#include "platform/posix/wildcard.h"

namespace platform {

struct Find {
  std::vector<FindData> entries;
  size_t next = 0;
};

namespace {

struct Entry {
  std::u16string key;
  std::string name;  // orders names that differ only in case
  FindData data;
};

// Splits "dir\mask" into the directory (with its separator, or "" for the
// current one) and the mask; "Z:mask" keeps "Z:" as the directory.
void splitPattern(const char* pattern, std::string* directory, std::string* mask) {
  const char* cut = nullptr;
  for (const char* p = pattern; *p; ++p) {
    if (isPathSeparator(*p)) cut = p + 1;
  }
  if (!cut && pattern[0] && pattern[1] == ':') cut = pattern + 2;
  if (!cut) cut = pattern;
  directory->assign(pattern, cut);
  mask->assign(cut);
}

void describeStatus(const struct stat& status, const std::string& name, FindData* data) {
  std::string ansi = posix::utf8ToAnsi(name);
  size_t length = std::min(ansi.size(), sizeof data->name - 1);
  memcpy(data->name, ansi.data(), length);
  data->name[length] = '\0';
  data->attributes = posix::attributesOf(status, name);
  data->size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
  data->lastWrite = posix::fileTimeOf(status.st_mtim);
}

void describe(int directoryFd, const std::string& name, FindData* data) {
  struct stat status;
  // A dangling link is still listed, with what the link itself shows.
  if (fstatat(directoryFd, name.c_str(), &status, 0) != 0 &&
      fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    memset(&status, 0, sizeof status);
    status.st_mode = S_IFREG | S_IWUSR;
  }
  describeStatus(status, name, data);
}

int listMatches(const std::string& linuxDirectory, const std::u32string& mask, std::vector<Entry>* out) {
  DIR* dir = opendir(linuxDirectory.c_str());
  if (!dir) return posix::fromErrno(errno);
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::u32string folded = posix::foldedName(name);
    if (!posix::wildcardMatch(mask, folded)) continue;
    out->emplace_back();
    out->back().key = posix::folderOrderKey(folded);
    out->back().name = name;
    describe(dirfd(dir), name, &out->back().data);
  }
  closedir(dir);
  return kOk;
}

}  // namespace

int findFirst(const char* pattern, FindData* data, Find** out) {
  if (!out) return kErrInvalid;
  *out = nullptr;
  if (!pattern || !data || !*pattern) return kErrInvalid;
  std::string directory, mask;
  splitPattern(pattern, &directory, &mask);
  if (mask.empty()) return kErrNotFound;
  std::string linuxDirectory;
  if (directory.empty()) {
    linuxDirectory = ".";
  } else if (int result = posix::linuxPathOf(directory.c_str(), &linuxDirectory)) {
    return result;
  }
  for (char c : mask) {
    if (strchr("\"<>|:", c)) return kErrInvalid;
  }

  std::vector<Entry> entries;
  // A plain name is looked up, not matched against the whole folder: callers that
  // look up every file of a large folder by name would otherwise take quadratic time.
  if (mask.find_first_of("*?") == std::string::npos && mask.back() != '.' && mask.back() != ' ') {
    std::string linuxPath;
    struct stat status;
    if (posix::linuxPathOf((directory + mask).c_str(), &linuxPath) != 0 || stat(linuxPath.c_str(), &status) != 0)
      return kErrNotFound;
    entries.emplace_back();
    describeStatus(status, posix::lastName(linuxPath), &entries.back().data);
  } else if (int result = listMatches(linuxDirectory, posix::foldedName(posix::ansiToUtf8(mask)), &entries)) return result;
  if (entries.empty()) return kErrNotFound;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.name < b.name;
  });

  Find* find = new (std::nothrow) Find;
  if (!find) return kErrNoMemory;
  find->entries.reserve(entries.size());
  for (const Entry& entry : entries) find->entries.push_back(entry.data);
  *data = find->entries[0];
  find->next = 1;
  *out = find;
  return kOk;
}

int findNext(Find* find, FindData* data) {
  if (!find || !data) return kErrInvalid;
  if (find->next >= find->entries.size()) return kErrNotFound;
  *data = find->entries[find->next++];
  return kOk;
}

void findClose(Find* find) { delete find; }

}  // namespace platform
