// The writer: the element and its subtree as text, one element per line with CR LF and
// tab indentation when asked. It walks the tree with its own stack, so the depth of a
// tree built in memory cannot exhaust the call stack.
#include "builder/xml/xml.h"
#include "xml_text.h"

namespace builder {

namespace {

void newLine(std::string& out, int tabs) {
  out += "\r\n";
  if (tabs > 0) out.append(static_cast<size_t>(tabs), '\t');
}

void appendValue(std::string& out, const std::string& text, const XmlWriteOptions& options) {
  // The escape byte is not applied on output: only entities are encoded.
  if (options.encodeEntities)
    out += xml_text::encodeEntities(text, options.entities, options.entityCount);
  else
    out += text;
}

}  // namespace

std::string XmlNode::toText(XmlWriteOptions& options) const {
  std::string out;
  writeTo(out, options);
  return out;
}

void XmlNode::writeTo(std::string& out, XmlWriteOptions& options) const {
  const bool lineBreaks = options.lineBreaks;
  const int startDepth = options.depth;

  // Writes the start tag; true when children follow (the depth is then raised).
  auto open = [&](const XmlNode& node) {
    if (lineBreaks) newLine(out, options.depth);
    out += '<';
    out += node.name;
    if (!node.attributes_.empty()) out += ' ';
    for (const std::unique_ptr<XmlAttribute>& a : node.attributes_) {
      out += a->name;
      out += '=';
      out += options.quote;
      appendValue(out, a->value, options);
      out += options.quote;
      out += ' ';
    }
    if (node.children_.empty() && node.value.empty()) {
      out += "/>";
      return false;
    }
    out += '>';
    if (node.children_.empty()) {
      appendValue(out, node.value, options);
      out += "</" + node.name + ">";
      return false;
    }
    if (lineBreaks) ++options.depth;
    return true;
  };
  // After the children: the text on its own line, then the end tag.
  auto close = [&](const XmlNode& node) {
    if (!node.value.empty()) {
      if (lineBreaks) newLine(out, options.depth);
      appendValue(out, node.value, options);
    }
    if (lineBreaks) newLine(out, options.depth - 1);
    out += "</" + node.name + ">";
    if (lineBreaks) --options.depth;
  };

  struct Frame {
    const XmlNode* node;
    size_t next;
  };
  std::vector<Frame> openElements;
  if (open(*this)) openElements.push_back({this, 0});
  while (!openElements.empty()) {
    const XmlNode* node = openElements.back().node;
    size_t next = openElements.back().next++;
    if (next < node->children_.size()) {
      const XmlNode* child = node->children_[next].get();
      if (open(*child)) openElements.push_back({child, 0});
    } else {
      close(*node);
      openElements.pop_back();
    }
  }
  options.depth = startDepth;
}

}  // namespace builder
