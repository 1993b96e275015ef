/*
 * Turns a Windows path into a Linux path, finding names as a case-insensitive file system would.
 * Only drive Z: and non-UNC paths are accepted; relative forms are joined to the current
 * directory, and each name is converted from ANSI to UTF-8. The exact spelling is tried first.
 * Only when it is missing is each component checked in turn, with a case-folded search of its
 * directory as the fallback. Once a component cannot be found, it and the rest are kept as
 * written, so a file not yet created still gets a path.
 */
#include "platform/posix/resolve.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <vector>

#include "platform/platform.h"
#include "platform/posix/codepage.h"
#include "platform/posix/windows_path.h"

namespace platform {
namespace posix {

namespace {

// *error is written only when false is returned.
bool exists(const std::string& path, int* error) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return true;
  *error = errno;
  return false;
}

// The entry of `directory` that equals `name` but for case; the smallest in byte
// order when there are several ("File" and "FILE"), so the choice is stable.
bool findIgnoringCase(const std::string& directory, const std::string& name, std::string* found) {
  DIR* dir = opendir(directory.empty() ? "/" : directory.c_str());
  if (!dir) return false;
  bool any = false;
  while (struct dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (!sameNameIgnoringCase(candidate, name)) continue;
    // Example: with "FILE" and "File" both present, "FILE" is kept because 'I' sorts before 'i'.
    if (!any || candidate < *found) *found = candidate;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (upperCase(nextUnicode(a, &i)) != upperCase(nextUnicode(b, &j))) return false;
  }
  // Both names must end together, so "ab" and "abc" differ.
  return i == a.size() && j == b.size();
}

std::string lastName(const std::string& linuxPath) {
  // Trailing slashes are ignored: "/a/b/" gives "b", while "/" gives "".
  size_t end = linuxPath.find_last_not_of('/');
  if (end == std::string::npos) return "";
  size_t start = linuxPath.rfind('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return linuxPath.substr(start, end + 1 - start);
}

int linuxPathOf(const char* path, std::string* out) {
  if (!path || !*path) return kErrInvalid;
  WindowsPath parsed = parseWindowsPath(path);
  if (parsed.root == PathShape::kUnc) return kErrNotFound;
  if (parsed.drive && !parsed.onDriveZ()) return kErrNotFound;
  if (int result = checkNames(parsed.parts)) return result;

  std::vector<std::string> parts;
  if (parsed.root == PathShape::kRelative || parsed.root == PathShape::kDriveRelative) {
    if (int result = currentDirectoryParts(&parts)) return result;
  }
  std::vector<std::string> names;
  names.reserve(parsed.parts.size());
  for (const std::string& part : parsed.parts) names.push_back(ansiToUtf8(part));
  appendParts(&parts, names);

  std::string exact;
  for (const std::string& part : parts) exact += "/" + part;
  // The exact name first: the common case costs one lstat.
  int error = 0;
  std::string resolved;
  // An error other than ENOENT, such as EACCES, keeps the exact path, so the caller's own call
  // reports that error.
  if (parts.empty() || exists(exact, &error) || error != ENOENT) {
    resolved = exact;
  } else {
    size_t i = 0;
    for (; i < parts.size(); ++i) {
      std::string next = resolved + "/" + parts[i];
      if (exists(next, &error)) {
        resolved = next;
        continue;
      }
      std::string found;
      if (error != ENOENT || !findIgnoringCase(resolved, parts[i], &found)) break;
      resolved += "/" + found;
    }
    for (; i < parts.size(); ++i) resolved += "/" + parts[i];
  }
  // An empty parts list means the root.
  if (resolved.empty()) resolved = "/";
  else if (parsed.trailingSeparator) resolved += "/";
  *out = resolved;
  return kOk;
}

}  // namespace posix
}  // namespace platform
