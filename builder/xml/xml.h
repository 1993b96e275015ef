// The builder's XML tree: elements with ordered attributes and one text value, a small
// parser with the builder's escape and entity rules, and a writer that lays the tree
// out one element per line with CR LF and tabs. It knows nothing of projects.
//
// Strings are 8-bit text in the ANSI code page; name comparisons are exact bytes.
// Blanks are space, tab, CR, LF, vertical tab and form feed.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace builder {

struct XmlEntity {
  char character;
  char reference[10];  // "&amp;" etc., zero-padded
  int length;          // length of reference, ";" included
};
// The five entities, in the order in which they are tried: & " ' < >
extern const XmlEntity kXmlEntities[5];

struct XmlParseOptions {
  bool trim = true;             // strip blanks around text and attribute values
  bool decodeEntities = true;
  const XmlEntity* entities = kXmlEntities;
  int entityCount = 5;
  char escape = '\\';           // makes the next byte literal in values and text; 0 for none
  // The first error of the options' lifetime; later errors only fail. Codes:
  //   1 "Element must be closed."               "/" in a start tag without ">"
  //   2 "%s must be closed with </%s>"          no "<" after a start tag's ">"
  //   2 "it must be closed with </%s>"          text without "<" after it, or end tag without " " or ">"
  //   3 "'<%s> ... </%s>' is not wel-formed."   end tag names another element
  //   4 "<%s> attribute has error "             attribute name without " " or "=" after it
  //   5 "Element nesting too deep."             more than XmlNode::kMaxDepth nested elements
  bool errorOccurred = false;
  const char* errorPosition = nullptr;  // into the parsed text
  int errorCode = 0;
  std::string errorMessage;
  // A parse can also fail without an error: the text ends inside an element. Then this
  // is the innermost element left open (its name as far as the text holds it); it stays
  // empty when no element was found at all.
  std::string unfinishedElement;
};

struct XmlWriteOptions {
  bool lineBreaks = true;       // CR LF and one tab per depth before every element
  bool encodeEntities = true;
  char quote = '"';
  const XmlEntity* entities = kXmlEntities;
  int entityCount = 5;
  int depth = 0;                // back at its start value after every write
};

class XmlNode;

class XmlAttribute {
 public:
  XmlAttribute(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  std::string name;
  std::string value;
  XmlNode* owner = nullptr;
};

class XmlNode {
 public:
  // Elements nested deeper than this fail to parse with error 5 (a guard for the stack);
  // the root counts as level 1.
  static constexpr int kMaxDepth = 1000;

  explicit XmlNode(std::string name = std::string(), std::string value = std::string())
      : name(std::move(name)), value(std::move(value)) {}
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;
  // Frees the subtree without recursion (also on remove and clear): depth cannot
  // exhaust the stack.
  ~XmlNode();

  std::string name;   // empty for a node that did not parse
  std::string value;  // the element's first text segment
  XmlNode* parent = nullptr;

  // Clears this node (name, value, children, attributes), then parses one element with
  // its subtree from the first "<" in [text, end); no byte at or past end is read, and a
  // zero byte is an ordinary byte. Returns the position after the element (end when the
  // text stops inside it), the position of a leading end tag's "<" (the node stays
  // nameless), or nullptr on failure: the tree keeps what was parsed, and an error is
  // recorded in options unless no element was found or the text ends in a start tag.
  const char* load(const char* text, const char* end, XmlParseOptions& options);
  // The element and its subtree as text: with line breaks, every element starts with
  // CR LF and options.depth tabs. Values are entity-encoded when asked, never escaped.
  std::string toText(XmlWriteOptions& options) const;

  XmlAttribute* attribute(const std::string& name) const;            // first with that name
  const char* attributeValue(const std::string& name) const;         // nullptr when absent
  // Sets the first attribute with that name, appending it when missing.
  XmlAttribute* setAttribute(const std::string& name, const std::string& value);
  XmlAttribute* appendAttribute(std::unique_ptr<XmlAttribute> attribute);
  int attributeCount() const { return static_cast<int>(attributes_.size()); }
  XmlAttribute* attributeAt(int index) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  XmlNode* child(int index) const;                                    // nullptr when out of range
  int indexOf(const XmlNode* child) const;                            // -1 when not a child
  XmlNode* nextSibling() const;                                       // nullptr for the last or the root
  XmlNode* appendChild(std::unique_ptr<XmlNode> child);               // returns the child
  // Destroys the child with its subtree; false when it is not a child of this node.
  bool removeChild(XmlNode* child);
  // Exchanges the positions of two children; false unless both are children.
  bool swapChildren(XmlNode* a, XmlNode* b);
  void clear();                                                       // children and attributes

  static std::unique_ptr<XmlNode> create(const char* name, const char* value = nullptr);

 private:
  const char* loadAt(const char* text, const char* end, XmlParseOptions& options, int depth);
  void writeTo(std::string& out, XmlWriteOptions& options) const;

  std::vector<std::unique_ptr<XmlNode>> children_;
  std::vector<std::unique_ptr<XmlAttribute>> attributes_;
};

}  // namespace builder
