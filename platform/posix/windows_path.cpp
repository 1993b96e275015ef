/*
 * Turns Windows paths into full Windows paths, and Linux paths into Windows ones, working on
 * strings only; the single outside lookup is the process's current directory. parseWindowsPath
 * splits a path into its root and its components. windowsFullPath then picks a root, seeds the
 * component list from the current directory when the path is relative to drive Z:, applies the
 * path's own components with appendParts, and joins the result with backslashes. checkNames and
 * copyOut stand apart from that path.
 */
#include "platform/posix/windows_path.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/codepage.h"

namespace platform {
namespace posix {

namespace {

// Each run of separators ends a component and empty components are dropped, so "a\\\\b/" gives
// {"a","b"} with trailing true. Parts are appended to, not cleared. A lone "\\" gives no parts and
// trailing true.
void split(const char* text, std::vector<std::string>* parts, bool* trailing) {
  const char* p = text;
  while (*p) {
    while (isPathSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !isPathSeparator(*p)) ++p;
    if (p > start) parts->emplace_back(start, p);
  }
  *trailing = p > text && isPathSeparator(p[-1]);
}

// Appends after whatever out already holds and puts no separator before the first part, so the
// caller supplies the one after the root.
void joinInto(const std::vector<std::string>& parts, std::string* out) {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out->push_back('\\');
    out->append(parts[i]);
  }
}

}  // namespace

// "\\\\srv\\share\\a\\..\\b" gives unc "\\\\srv\\share" and parts {"a","..","b"}. Because unc is
// kept outside parts, appendParts cannot pop it. For other shapes, a two-character drive prefix is
// skipped before splitting, so "C:a" gives drive 'C' and parts {"a"}.
WindowsPath parseWindowsPath(const char* path) {
  WindowsPath result;
  const char* rest = path;
  result.root = pathShape(path);
  if (result.root == PathShape::kUnc) {
    // "\\server\share": both names belong to the root, ".." never climbs above it.
    std::vector<std::string> names;
    bool trailing = false;
    split(path, &names, &trailing);
    result.unc = "\\";
    for (size_t i = 0; i < names.size() && i < 2; ++i) result.unc += "\\" + names[i];
    if (names.size() > 2) result.parts.assign(names.begin() + 2, names.end());
    result.trailingSeparator = trailing && names.size() >= 2;
    return result;
  }
  if (startsWithDrive(path)) {
    result.drive = path[0];
    rest = path + 2;
  }
  split(rest, &result.parts, &result.trailingSeparator);
  // With no components, as in "C:\\" or "\\", no trailing separator is reported, because
  // windowsFullPath already puts one after the root.
  if (result.parts.empty()) result.trailingSeparator = false;
  return result;
}

// With base {"home","me"} and parts {"..","..","..","x"}, the result is {"x"}: the third ".."
// finds base empty and does nothing.
void appendParts(std::vector<std::string>* base, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!base->empty()) base->pop_back();
      continue;
    }
    base->push_back(part);
  }
}

// Bytes from 0x80 up pass this check, so ANSI names with accented letters are accepted.
int checkNames(const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    for (unsigned char c : part) {
      if (c < 0x20 || strchr("*?\"<>|:", c)) return kErrInvalid;
    }
  }
  return kOk;
}

// On failure, parts stays empty. The trailing flag from split is not used.
int currentDirectoryParts(std::vector<std::string>* parts) {
  parts->clear();
  char* directory = getcwd(nullptr, 0);  // as long as it needs
  if (!directory) return kErrNotFound;
  bool trailing = false;
  split(directory, parts, &trailing);
  free(directory);
  return kOk;
}

int windowsFullPath(const char* path, std::string* out) {
  if (!path || !*path) return kErrInvalid;
  WindowsPath parsed = parseWindowsPath(path);
  std::vector<std::string> parts;
  std::string root;
  bool onCurrentDirectory = parsed.root == PathShape::kRelative ||
                            (parsed.root == PathShape::kDriveRelative && parsed.onDriveZ());
  if (parsed.root == PathShape::kUnc) {
    root = parsed.unc;
  } else {
    // Linux has one drive, Z:, whose current directory is the process's; another
    // drive's current directory is taken as its root.
    root = std::string(1, parsed.drive && !onCurrentDirectory ? parsed.drive : 'Z') + ":";
    if (onCurrentDirectory) {
      if (int result = currentDirectoryParts(&parts)) return result;
      // The current directory's names are UTF-8, while the result and the path's own components
      // are ANSI, so they are converted before appendParts mixes them.
      for (std::string& part : parts) part = utf8ToAnsi(part);
    }
  }
  appendParts(&parts, parsed.parts);
  std::string result = root;
  // Every drive root gets a backslash even with no parts ("\\" gives "Z:\\"). A UNC root gets one
  // only before a component, so "\\\\srv\\share" stays as it is.
  if (!parts.empty() || parsed.root != PathShape::kUnc) result += '\\';
  joinInto(parts, &result);
  // "a\\..\\" run in "/" leaves no parts and gives "Z:\\", which already ends in a backslash, so
  // none is doubled.
  if (parsed.trailingSeparator && result.back() != '\\') result += '\\';
  *out = result;
  return kOk;
}

// "/" gives "Z:\\" and "/home//me/" gives "Z:\\home\\me": runs of separators collapse and a
// trailing one is dropped.
std::string windowsPathOf(const std::string& linuxPath) {
  std::vector<std::string> parts;
  bool trailing = false;
  split(linuxPath.c_str(), &parts, &trailing);
  std::string result = "Z:\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) result += '\\';
    result += utf8ToAnsi(parts[i]);
  }
  return result;
}

// Five characters need an outSize of at least 6. When out is too small it is emptied, so the
// caller never reads part of the text.
int copyOut(const std::string& text, char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  if (text.size() >= outSize) {
    out[0] = '\0';
    return kErrInvalid;
  }
  memcpy(out, text.c_str(), text.size() + 1);
  return kOk;
}

}  // namespace posix
}  // namespace platform
