// libFuzzer target for the builder's XML parser and writer. Each input is parsed as a
// byte range (copied into a buffer of exactly its size, so any overread is caught),
// under three option sets, and the tree is written back. Where the rules make it true,
// the written text must parse again into the same tree and write the same bytes:
//  - the builder's options (trim, escape byte, entities): only when no value holds the
//    escape byte or a blank at either end (the writer applies no escapes, the parser
//    trims);
//  - no escape byte, or no escape, no trimming and no line breaks: always.
// Either way, no element name may start with a blank: the parser skips blanks after
// "</", so such an element cannot be closed by its own name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "builder/xml/xml.h"

using namespace builder;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool hasBlankEnd(const std::string& s) { return !s.empty() && (isBlank(s.front()) || isBlank(s.back())); }

// Whether every node and attribute of the tree allows a faithful round trip.
bool roundTrips(const XmlNode& node, const XmlParseOptions& parse) {
  if (!node.name.empty() && isBlank(node.name[0])) return false;
  auto valueOk = [&](const std::string& v) {
    if (parse.escape && v.find(parse.escape) != std::string::npos) return false;
    return !parse.trim || !hasBlankEnd(v);
  };
  if (!valueOk(node.value)) return false;
  for (int i = 0; i < node.attributeCount(); ++i)
    if (!valueOk(node.attributeAt(i)->value)) return false;
  for (int i = 0; i < node.childCount(); ++i)
    if (!roundTrips(*node.child(i), parse)) return false;
  return true;
}

bool sameTree(const XmlNode& a, const XmlNode& b) {
  if (a.name != b.name || a.value != b.value || a.attributeCount() != b.attributeCount() ||
      a.childCount() != b.childCount())
    return false;
  for (int i = 0; i < a.attributeCount(); ++i)
    if (a.attributeAt(i)->name != b.attributeAt(i)->name || a.attributeAt(i)->value != b.attributeAt(i)->value)
      return false;
  for (int i = 0; i < a.childCount(); ++i) {
    if (a.child(i)->parent != &a || !sameTree(*a.child(i), *b.child(i))) return false;
  }
  return true;
}

// Parses [text, text + size) into root and checks what the parser reports.
const char* parseChecked(XmlNode& root, const char* text, size_t size, XmlParseOptions& options) {
  const char* end = text + size;
  const char* result = root.load(text, end, options);
  require(!result || (result >= text && result <= end));
  if (options.errorOccurred) {
    require(options.errorCode >= 1 && options.errorCode <= 5 && !options.errorMessage.empty());
    require(options.errorPosition >= text && options.errorPosition <= end);
    require(!result);
  } else {
    require(options.errorCode == 0);
  }
  return result;
}

void run(const char* text, size_t size, XmlParseOptions parse, XmlWriteOptions write) {
  XmlNode root;
  const XmlParseOptions fresh = parse;
  parseChecked(root, text, size, parse);
  const std::string first = root.toText(write);
  require(write.depth == 0);
  if (!roundTrips(root, fresh)) return;

  std::unique_ptr<char[]> copy(new char[first.size()]);
  std::memcpy(copy.get(), first.data(), first.size());
  XmlNode again;
  XmlParseOptions second = fresh;
  const char* result = parseChecked(again, copy.get(), first.size(), second);
  require(result != nullptr);
  // A root with nothing in it is written as "</>", which reads as a lone end tag.
  if (!root.name.empty()) require(result == copy.get() + first.size());
  require(sameTree(root, again));
  require(again.toText(write) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> text(new char[size]);
  if (size) std::memcpy(text.get(), data, size);

  run(text.get(), size, XmlParseOptions(), XmlWriteOptions());

  XmlParseOptions noEscape;
  noEscape.escape = 0;
  run(text.get(), size, noEscape, XmlWriteOptions());

  XmlParseOptions raw = noEscape;
  raw.trim = false;
  XmlWriteOptions flat;
  flat.lineBreaks = false;
  run(text.get(), size, raw, flat);
  return 0;
}
