// The writer's exact layout, its options, and round trips through the parser.
#include <gtest/gtest.h>

#include <string>

#include "xml_test_support.h"

using namespace builder;

namespace {

// Appends a node made by XmlNode::create and returns the pointer the parent hands back, so calls
// can nest, as in add(*add(*root, "cs-files"), "installation-item").
XmlNode* add(XmlNode& parent, const char* name, const char* value = nullptr) {
  return parent.appendChild(XmlNode::create(name, value));
}

// Default options start each element on a CRLF plus one tab per depth. A childless node without
// value writes <x/>, but with attributes it writes " />". A node with attributes and content
// writes " >", and a node with both children and text puts the text after the children, on its own
// line at the children's depth.
TEST(XmlWrite, ExactLayoutOfASmallTree) {
  XmlNode root("project");
  XmlNode* general = add(root, "cs-general");
  add(*general, "application-name")->setAttribute("value", "Demo & Co");
  XmlNode* languages = add(*general, "languages");
  languages->setAttribute("disable", "0");
  languages->setAttribute("extra", "");
  add(root, "empty");
  add(root, "note", "a<b");
  XmlNode* mixed = add(root, "mixed", "text");
  mixed->setAttribute("k", "v");
  add(*mixed, "x");

  XmlWriteOptions options;
  EXPECT_EQ(
      "\r\n<project>"
      "\r\n\t<cs-general>"
      "\r\n\t\t<application-name value=\"Demo &amp; Co\" />"
      "\r\n\t\t<languages disable=\"0\" extra=\"\" />"
      "\r\n\t</cs-general>"
      "\r\n\t<empty/>"
      "\r\n\t<note>a&lt;b</note>"
      "\r\n\t<mixed k=\"v\" >"
      "\r\n\t\t<x/>"
      "\r\n\t\ttext"
      "\r\n\t</mixed>"
      "\r\n</project>",
      root.toText(options));
  // The writer uses depth as its running indentation and must give back the start value once the
  // whole tree is written.
  EXPECT_EQ(0, options.depth);
}

TEST(XmlWrite, Options) {
  XmlNode root("a");
  // The value holds a double quote and a backslash: the quote becomes &quot; whenever encoding is
  // on, even with an apostrophe as quote char, while the backslash is written unchanged in every
  // case.
  root.setAttribute("b", "x\"y\\z");
  add(root, "c", "1");
  const struct {
    const char* what;
    bool lineBreaks;
    bool encode;
    char quote;
    int depth;
    const char* text;
  } cases[] = {
      {"default", true, true, '"', 0, "\r\n<a b=\"x&quot;y\\z\" >\r\n\t<c>1</c>\r\n</a>"},
      {"no line breaks", false, true, '"', 0, "<a b=\"x&quot;y\\z\" ><c>1</c></a>"},
      {"no entity encoding", true, false, '"', 0, "\r\n<a b=\"x\"y\\z\" >\r\n\t<c>1</c>\r\n</a>"},
      {"apostrophe as quote", true, true, '\'', 0, "\r\n<a b='x&quot;y\\z' >\r\n\t<c>1</c>\r\n</a>"},
      {"start depth", true, true, '"', 2, "\r\n\t\t<a b=\"x&quot;y\\z\" >\r\n\t\t\t<c>1</c>\r\n\t\t</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XmlWriteOptions options;
    options.lineBreaks = c.lineBreaks;
    options.encodeEntities = c.encode;
    options.quote = c.quote;
    // A start depth of 2 indents the root by two tabs and its child by three.
    options.depth = c.depth;
    EXPECT_EQ(c.text, root.toText(options));
    // Each case must leave depth at its start value, including the non-zero one.
    EXPECT_EQ(c.depth, options.depth);
  }
}

TEST(XmlWrite, LeavesAndTheRootAlone) {
  XmlWriteOptions options;
  // A lone root still begins with the CRLF line break.
  EXPECT_EQ("\r\n<a/>", XmlNode("a").toText(options));
  EXPECT_EQ("\r\n<a>t</a>", XmlNode("a", "t").toText(options));
  XmlNode withAttribute("a");
  withAttribute.setAttribute("b", "");
  EXPECT_EQ("\r\n<a b=\"\" />", withAttribute.toText(options));
}

// A project-like tree whose values hold every entity character but no backslash and no
// blank at either end: it must read back as the same tree, and write the same bytes.
std::unique_ptr<XmlNode> sampleTree() {
  std::unique_ptr<XmlNode> root = XmlNode::create("veld-project");
  XmlNode* general = add(*root, "cs-general");
  add(*general, "application-name")->setAttribute("value", "Tom & Jerry's \"Tools\"");
  add(*general, "install-path")->setAttribute("value", "<ProgramFiles>/Demo");
  XmlNode* languages = add(*general, "languages");  // empty, with attributes in order
  languages->setAttribute("disable", "5");
  languages->setAttribute("empty", "");
  languages->setAttribute("after", "x");
  // Nested add calls build the path cs-files/installation-item in one line, and the same for
  // files/folder/file below.
  XmlNode* item = add(*add(*root, "cs-files"), "installation-item");
  item->setAttribute("name", "Main|Principal");
  item->setAttribute("flags", "3");
  XmlNode* file = add(*add(*add(*item, "files"), "folder"), "file");
  file->setAttribute("destination", "<InstallDir>/bin");
  // The literal "&amp" with no semicolon must come back as those four characters, so the writer
  // has to encode its ampersand too.
  file->setAttribute("arg", "-x a>b &amp c=d");
  add(*add(*file, "condition"), "advanced-condition")->setAttribute("value1", "<LanguageID>");
  add(*root, "note", "text & <more> 'quoted'");
  // The node gets text and then a child, which the writer puts before the text, as
  // ExactLayoutOfASmallTree shows.
  add(*root, "both", "after children")->appendChild(XmlNode::create("inner"));
  return root;
}

TEST(XmlWrite, RoundTripGivesTheSameTreeAndBytes) {
  std::unique_ptr<XmlNode> tree = sampleTree();
  for (bool lineBreaks : {true, false}) {
    SCOPED_TRACE(lineBreaks);
    XmlWriteOptions options;
    options.lineBreaks = lineBreaks;
    const std::string first = tree->toText(options);
    Parsed back = parse(first);
    // An offset equal to the text's size means load consumed the whole written text, trailing
    // markup included.
    ASSERT_EQ(static_cast<long>(first.size()), back.offset);
    EXPECT_FALSE(back.options.errorOccurred);
    // Comparing describe strings checks names, attribute order, values and children. Re-writing
    // the parsed tree then checks the bytes.
    EXPECT_EQ(describe(*tree), describe(*back.root));
    EXPECT_EQ(first, back.root->toText(options));
  }
}

TEST(XmlWrite, WhatDoesNotSurviveARoundTrip) {
  // The escape byte is not applied on output, and the parser trims: both are the
  // system's own rules, relied on by stored files.
  XmlNode root("a", "  padded  ");
  // The C++ literal gives the value C:\\dir with two backslash bytes. The writer keeps both, but
  // the parser reads them back as one, so describe shows C:\dir.
  root.setAttribute("path", "C:\\\\dir");
  XmlWriteOptions options;
  const std::string text = root.toText(options);
  EXPECT_EQ("\r\n<a path=\"C:\\\\dir\" >  padded  </a>", text);
  // The surrounding blanks of "  padded  " are gone after parsing, while the written text still
  // held them.
  EXPECT_EQ("a[path=C:\\dir]\"padded\"", describe(*parse(text).root));
}

}  // namespace
