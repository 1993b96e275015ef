// The parser: one element with its subtree from a byte range, with the builder's
// trimming, escape and entity rules, and the first-error record.
#include <utility>

#include "builder/xml/xml.h"
#include "xml_text.h"

namespace builder {

using xml_text::findAny;
using xml_text::skipBlanks;

namespace {

// Only the first error of the options' lifetime is kept; later ones only fail.
void recordError(XmlParseOptions& options, int code, const char* position, std::string message) {
  if (options.errorOccurred) return;
  options.errorOccurred = true;
  options.errorPosition = position;
  options.errorCode = code;
  options.errorMessage = std::move(message);
}

// The first element the text ended inside, unless an error explains the failure.
void noteUnfinished(XmlParseOptions& options, const std::string& name) {
  if (!options.errorOccurred && options.unfinishedElement.empty()) options.unfinishedElement = name;
}

void recordUnclosed(XmlParseOptions& options, const char* position, const std::string& name) {
  recordError(options, 2, position, "it must be closed with </" + name + ">");
}

// Sets a value or text from [from, to): trim and escape, then entity decoding. A kept
// former content is not decoded a second time.
void setText(std::string& out, const char* from, const char* to, const XmlParseOptions& options) {
  if (xml_text::setString(out, from, to, options.trim, options.escape) && options.decodeEntities)
    out = xml_text::decodeEntities(out, options.entities, options.entityCount);
}

}  // namespace

const char* XmlNode::load(const char* text, const char* end, XmlParseOptions& options) {
  // A reused root must not carry the previous document's name or text into this one.
  name.clear();
  value.clear();
  clear();
  if (!text || !end || end < text) return nullptr;
  return loadAt(text, end, options, 1);
}

const char* XmlNode::loadAt(const char* p, const char* end, XmlParseOptions& options, int depth) {
  p = findAny(p, end, "<", 0);
  if (p == end) return nullptr;
  if (end - p >= 2 && p[1] == '/') return p;  // an end tag belongs to the caller
  if (depth > kMaxDepth) {
    recordError(options, 5, p, "Element nesting too deep.");
    return nullptr;
  }

  const char* nameEnd = findAny(p + 1, end, " />", 0);
  if (nameEnd == end) {
    noteUnfinished(options, std::string(p + 1, nameEnd));
    return nullptr;
  }
  name.assign(p + 1, nameEnd);
  p = nameEnd;

  for (;;) {
    if (p == end) {
      noteUnfinished(options, name);
      return nullptr;
    }
    p = skipBlanks(p, end);
    if (p < end && (*p == '>' || *p == '/')) break;
    const char* attributeEnd = findAny(p, end, " =", 0);
    if (attributeEnd == end) {
      recordError(options, 4, p, "<" + name + "> attribute has error ");
      return nullptr;
    }
    XmlAttribute* a = appendAttribute(
        std::unique_ptr<XmlAttribute>(new XmlAttribute(std::string(p, attributeEnd), std::string())));
    p = skipBlanks(attributeEnd, end);
    if (p == end || *p != '=') continue;  // no "=": the attribute stays empty
    p = skipBlanks(p + 1, end);
    const char* valueEnd;
    if (p < end && (*p == '"' || *p == '\'')) {
      const char quote[2] = {*p, 0};
      ++p;
      valueEnd = findAny(p, end, quote, options.escape);
      setText(a->value, p, valueEnd, options);
      p = valueEnd == end ? end : valueEnd + 1;
    } else {
      valueEnd = findAny(p, end, " >", options.escape);
      setText(a->value, p, valueEnd, options);
      p = valueEnd;
    }
  }

  if (*p == '/') {
    if (end - p >= 2 && p[1] == '>') return p + 2;
    recordError(options, 1, p, "Element must be closed.");
    return nullptr;
  }

  ++p;  // past ">"
  if (value.empty()) {
    const char* textEnd = findAny(p, end, "<", options.escape);
    if (textEnd == end) {
      recordError(options, 2, p, name + " must be closed with </" + name + ">");
      return nullptr;
    }
    setText(value, p, textEnd, options);
    p = textEnd;
  }

  while (p < end) {
    std::unique_ptr<XmlNode> node(new XmlNode());
    node->parent = this;
    const char* next = node->loadAt(p, end, options, depth + 1);
    if (!node->name.empty()) appendChild(std::move(node));
    if (!next) {
      noteUnfinished(options, name);
      return nullptr;
    }
    p = next;

    if (end - p >= 2 && p[0] == '<' && p[1] == '/') {
      const char* endName = skipBlanks(p + 2, end);
      const char* endNameEnd = findAny(endName, end, " >", 0);
      if (endNameEnd == end) {
        recordUnclosed(options, p, name);
        return nullptr;
      }
      if (name.compare(0, std::string::npos, endName, static_cast<size_t>(endNameEnd - endName)) != 0) {
        recordError(options, 3, p,
                    "'<" + name + "> ... </" + std::string(endName, endNameEnd) + ">' is not wel-formed.");
        return nullptr;
      }
      // "</name >" is finished by its ">" too; leaving it would make it the parent's text.
      const char* after = endNameEnd + 1;
      if (*endNameEnd == ' ') {
        const char* close = skipBlanks(after, end);
        if (close < end && *close == '>') after = close + 1;
      }
      return after;
    }

    // Only the first text segment is kept; later ones are skipped by the next child's
    // search for "<".
    if (value.empty() && p < end && *p != '<') {
      const char* textEnd = findAny(p, end, "<", options.escape);
      if (textEnd == end) {
        recordUnclosed(options, p, name);
        return nullptr;
      }
      setText(value, p, textEnd, options);
      p = textEnd;
    }
  }
  // The text ended inside the element: it is accepted without its end tag.
  return p;
}

}  // namespace builder
