/*
 * Derives an entry name from a path: internalName cuts a matching base, turns "\" into "/", drops
 * network and drive prefixes, leading slashes, leading "." and ".." parts and trailing slashes,
 * then applies storePaths and dosify and ends a directory's name with "/".
 */
#include "archive/zip/internal_name.h"

#include "archive/common/path_text.h"

namespace zipengine {

namespace {

// An empty prefix never matches, so an empty base cuts nothing; "\" and "/" count as equal.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.empty() || prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i] == '\\' ? '/' : archive::lowerAnsi(text[i]);
    char b = prefix[i] == '\\' ? '/' : archive::lowerAnsi(prefix[i]);
    if (a != b) return false;
  }
  return true;
}

// Drops "//server/share/" from a path with "/" separators.
size_t networkPrefixLength(const std::string& p) {
  // For "//srv/docs/a/b" the index stops at the "/" after docs (10), leaving "/a/b", whose leading
  // slash is removed later.
  if (p.size() < 2 || p[0] != '/' || p[1] != '/') return 0;
  size_t i = 2;
  while (i < p.size() && p[i] != '/') ++i;  // server
  while (i < p.size() && p[i] == '/') ++i;
  while (i < p.size() && p[i] != '/') ++i;  // share
  return i;
}

}  // namespace

std::string internalName(const std::string& path, bool isDirectory, const NameOptions& options) {
  // A directory is compared with its separator, so that the base itself names nothing.
  std::string probe = isDirectory ? path + "\\" : path;
  // With base "C:\Data\" the directory "C:\Data" becomes "" and gives no entry, while "C:\Data\x"
  // becomes "x"; without a match the path itself is used, not probe.
  std::string name = startsWithNoCase(probe, options.base) ? probe.substr(options.base.size()) : path;
  for (char& c : name)
    if (c == '\\') c = '/';
  name.erase(0, networkPrefixLength(name));
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);

  // Leading slashes, "." and ".." components.
  size_t start = 0;
  // Skips slashes and then any "." or ".." part, again and again: "/.././/a/b" leaves "a/b", and a
  // name made only of such parts becomes empty.
  for (;;) {
    while (start < name.size() && name[start] == '/') ++start;
    size_t end = name.find('/', start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part != "." && part != "..") break;
    start = end == std::string::npos ? name.size() : end;
  }
  name.erase(0, start);
  while (!name.empty() && name.back() == '/') name.pop_back();

  if (!options.storePaths) {
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
  }
  if (options.dosify)
    for (char& c : name) c = archive::upperAnsi(c);
  // An empty name stays empty even for a directory, so it still means no entry.
  if (!name.empty() && isDirectory) name += '/';
  return name;
}

}  // namespace zipengine
