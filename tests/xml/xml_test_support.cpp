/*
 * Gives the XML tests two tools: describe turns a node tree into one compact string that EXPECT_EQ
 * can compare, and parse and loadInto run XmlNode::load over a heap copy of exactly the text's
 * bytes, then turn the pointers load returns into offsets from the start of that copy.
 */
#include "xml_test_support.h"

#include <cstring>

namespace builder {


// Recurses depth first and keeps index order for attributes and children. For example, node a with
// attribute b=1, value t and one child c gives a[b=1]"t"{c}.
std::string describe(const XmlNode& node) {
  std::string out = node.name;
  if (node.attributeCount()) {
    out += '[';
    for (int i = 0; i < node.attributeCount(); ++i) {
      if (i) out += ',';
      out += node.attributeAt(i)->name + "=" + node.attributeAt(i)->value;
    }
    out += ']';
  }
  if (!node.value.empty()) out += "\"" + node.value + "\"";
  if (node.childCount()) {
    out += '{';
    for (int i = 0; i < node.childCount(); ++i) {
      if (i) out += ',';
      out += describe(*node.child(i));
    }
    out += '}';
  }
  return out;
}

namespace {

long loadCopy(XmlNode& node, const std::string& text, XmlParseOptions& options, long* errorOffset) {
  // Empty text still gets a one-byte buffer, so copy.get() is a real pointer. The end pointer
  // passed to load equals it, so the range stays empty.
  std::unique_ptr<char[]> copy(new char[text.size() ? text.size() : 1]);
  if (!text.empty()) std::memcpy(copy.get(), text.data(), text.size());
  const char* result = node.load(copy.get(), copy.get() + text.size(), options);
  if (errorOffset && options.errorPosition) *errorOffset = static_cast<long>(options.errorPosition - copy.get());
  options.errorPosition = nullptr;  // the copy goes away
  return result ? static_cast<long>(result - copy.get()) : Parsed::kFailed;
}

}  // namespace

Parsed parse(const std::string& text, XmlParseOptions options) {
  Parsed parsed;
  // The options are copied into the result before loading, so any error load records stays
  // readable in parsed.options afterwards.
  parsed.options = options;
  parsed.offset = loadCopy(*parsed.root, text, parsed.options, &parsed.errorOffset);
  return parsed;
}

long loadInto(XmlNode& node, const std::string& text, XmlParseOptions& options) {
  return loadCopy(node, text, options, nullptr);
}

}  // namespace builder
