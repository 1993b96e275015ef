/*
 * Small helpers over the XML tree and path text: a pre-order element search, attribute reads with
 * defaults, and backslash path rules used for file rows. directoryPart, filePart, collapseDotDot
 * and rootLength look only at backslashes, so a path that may hold "/" must go through backslashed
 * before them.
 */
#include "tree.h"

#include <cstdlib>
#include <vector>

#include "platform/path_shape.h"

namespace builder {

XmlNode* findNode(XmlNode* node, const char* name) {
  // Iterative pre-order walk: a stack of (node, next child index).
  if (!node) return nullptr;
  std::vector<std::pair<XmlNode*, int>> stack;
  stack.emplace_back(node, 0);
  if (node->name == name) return node;
  while (!stack.empty()) {
    auto& top = stack.back();
    // Each pass takes the next child of the top node and advances its index. A null child means
    // that node is finished, so it is popped and its parent resumes.
    XmlNode* child = top.first->child(top.second++);
    if (!child) {
      stack.pop_back();
      continue;
    }
    if (child->name == name) return child;
    stack.emplace_back(child, 0);
  }
  return nullptr;
}

std::string attributeOr(const XmlNode* node, const char* name, const char* fallback) {
  const char* value = node ? node->attributeValue(name) : nullptr;
  return value ? value : fallback;
}

unsigned attributeNumber(const XmlNode* node, const char* name) {
  const char* value = node ? node->attributeValue(name) : nullptr;
  if (!value) return 0;
  unsigned long n = 0;
  // Digits are read up to the first non-digit: "12px" gives 12, "x1" gives 0.
  for (const char* p = value; *p >= '0' && *p <= '9'; ++p) n = n * 10 + static_cast<unsigned>(*p - '0');
  return static_cast<unsigned>(n);
}

bool attributeIsOne(const XmlNode* node, const char* name) { return attributeOr(node, name) == "1"; }

std::string backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

namespace {
// Length of the part of a path that ".." never climbs above.
size_t rootLength(const std::string& path) {
  const platform::PathShape shape = platform::pathShape(path.c_str());
  // A drive such as "C:" keeps its two characters, so "C:\..\x" cannot climb past it.
  if (shape == platform::PathShape::kDrive || shape == platform::PathShape::kDriveRelative) return 2;
  if (shape == platform::PathShape::kUnc) {
    // For "\\srv\sh\a" the server ends at 5 and the share at 8, so the first 8 characters stay. A
    // path with no backslash after the share is all root.
    size_t server = path.find('\\', 2);
    if (server == std::string::npos) return path.size();
    size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share;
  }
  return 0;
}
}  // namespace

std::string collapseDotDot(const std::string& path) {
  std::string result = path;
  const size_t root = rootLength(result);
  size_t from = root;
  for (size_t step; (step = result.find("\\..\\", from)) != std::string::npos;) {
    // Here the step begins right at the root: "C:\..\b" loses "\.." and becomes "C:\b".
    if (step == root) {
      result.erase(step, 3);  // ".." at the root stays at the root
      continue;
    }
    size_t segment = result.rfind('\\', step - 1);
    // The segment to drop starts after the previous backslash, or at the root when no backslash
    // lies past it.
    size_t begin = (segment == std::string::npos || segment < root) ? root : segment + 1;
    // A ".." segment cannot be cancelled by the step after it, so the search moves past it and
    // leaves both.
    if (result.compare(begin, step - begin, "..") == 0) {
      from = step + 3;  // "..\..\x": nothing left to climb
      continue;
    }
    if (begin == root)
      result.erase(root, step + 4 - root);  // "a\..\b" -> "b"
    else
      result.erase(segment, step + 3 - segment);  // "C:\a\..\b" -> "C:\b"
    // After a removal, a later ".." may now follow an earlier segment, so the search restarts at
    // the root: "x\a\..\..\b" becomes "x\..\b", then "b".
    from = root;
  }
  return result;
}

std::string directoryPart(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string filePart(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAbsolutePath(const std::string& path) {
  return platform::namesDriveOrServer(path.c_str());
}

std::string fileRowText(const std::string& directory, const std::string& name,
                        const std::string& destination) {
  // The separator is added only when the directory lacks one: "C:\" with "a.txt" gives "C:\a.txt
  // (dest)". An empty directory still gets one.
  bool endsWithSlash = !directory.empty() && directory.back() == '\\';
  return directory + (endsWithSlash ? "" : "\\") + name + " (" + destination + ")";
}

}  // namespace builder
