// The parser: input text -> tree, returned position and recorded error.
#include <gtest/gtest.h>

#include <string>

#include "xml_test_support.h"

using namespace builder;

using namespace std::string_literals;

namespace {

// A sentinel distinct from kFailed; check turns it into the input's length, so cases need not
// count bytes.
constexpr long kEnd = -2;  // the position at the end of the input
constexpr long kNull = Parsed::kFailed;

struct ParseCase {
  const char* what;
  std::string input;
  std::string tree;     // describe() of the root
  long offset;          // kEnd, kNull or an offset into input
  int errorCode;        // 0: none recorded
  std::string message;
};

// Parses one case and compares the tree, the returned offset and the error record; errorOccurred
// must be set exactly when a nonzero code is expected.
void check(const ParseCase& c) {
  SCOPED_TRACE(c.what);
  Parsed p = parse(c.input);
  EXPECT_EQ(c.tree, describe(*p.root));
  EXPECT_EQ(c.offset == kEnd ? static_cast<long>(c.input.size()) : c.offset, p.offset);
  EXPECT_EQ(c.errorCode, p.options.errorCode);
  EXPECT_EQ(c.errorCode != 0, p.options.errorOccurred);
  EXPECT_EQ(c.message, p.options.errorMessage);
}

// Traced examples: "<a/>rest" returns 4, the offset just past "/>". "x</a>" returns 1, the offset
// of the end tag's '<', which is left for the caller. Text with no element, or text that ends
// inside a tag, returns kFailed with no error code, though what was read, such as a[b=1], stays in
// the tree.
TEST(XmlParse, ElementsAndAttributes) {
  // The s suffix on the last case keeps its embedded zero bytes, which a plain C string would cut
  // at the first one.
  const ParseCase cases[] = {
      {"empty element", "<a/>", "a", kEnd, 0, ""},
      {"text before the first tag is skipped", "junk <a/>", "a", kEnd, 0, ""},
      {"attributes keep their order and duplicates", "<a b=\"1\" c='2' b=\"3\"/>", "a[b=1,c=2,b=3]", kEnd, 0, ""},
      {"blanks around the equals sign", "<a  b = \"1\"\t\r\n/>", "a[b=1]", kEnd, 0, ""},
      {"attribute without = reads empty", "<a b c=\"1\"/>", "a[b=,c=1]", kEnd, 0, ""},
      {"attribute without = before the tag end", "<a b />", "a[b=]", kEnd, 0, ""},
      {"unquoted values end at a space or >", "<a b=x c=y>t</a>", "a[b=x,c=y]\"t\"", kEnd, 0, ""},
      {"values are trimmed", "<a b=\"  v w \t\"/>", "a[b=v w]", kEnd, 0, ""},
      {"a blank-only value stays empty", "<a b=\" \t \"/>", "a[b=]", kEnd, 0, ""},
      {"a tag name ends only at space, / or >", "<a\tb/>", "a\tb", kEnd, 0, ""},
      {"the position after the element is returned", "<a/>rest", "a", 4, 0, ""},
      {"a leading end tag belongs to the caller", "x</a>", "", 1, 0, ""},
      {"end tag with blanks inside", "<a></ a>", "a", kEnd, 0, ""},
      {"end tag with a blank before >", "<r><a></a ></r>", "r{a}", kEnd, 0, ""},
      {"no element at all", "text only", "", kNull, 0, ""},
      {"empty text", "", "", kNull, 0, ""},
      {"a name that runs to the end", "<abc", "", kNull, 0, ""},
      {"a quoted value that runs to the end", "<a b=\"1", "a[b=1]", kNull, 0, ""},
      {"an attribute list that runs to the end", "<a b ", "a[b=]", kNull, 0, ""},
      {"zero bytes are ordinary bytes", "<a b=\"\0\">\0</a>"s, "a[b=\0]\"\0\""s, kEnd, 0, ""},
  };
  for (const ParseCase& c : cases) check(c);
}

TEST(XmlParse, EscapeAndEntities) {
  const ParseCase cases[] = {
      {"escaped quote", R"(<a b="x\"y"/>)", R"(a[b=x"y])", kEnd, 0, ""},
      {"two backslashes read as one", R"(<a b="x\\y"/>)", R"(a[b=x\y])", kEnd, 0, ""},
      {"escaped apostrophe", R"(<a b='it\'s'/>)", "a[b=it's]", kEnd, 0, ""},
      {"escaped space in an unquoted value", R"(<a b=x\ y>t</a>)", "a[b=x y]\"t\"", kEnd, 0, ""},
      {"escaped < in text", R"(<a>x\<y</a>)", "a\"x<y\"", kEnd, 0, ""},
      {"the five entities", R"(<a b="&amp;&quot;&apos;&lt;&gt;"/>)", R"(a[b=&"'<>])", kEnd, 0, ""},
      {"&amp without ; is left alone", R"(<a b="&amp x&amp"/>)", "a[b=&amp x&amp]", kEnd, 0, ""},
      {"decoding is one pass", R"(<a b="&amp;lt;"/>)", "a[b=&lt;]", kEnd, 0, ""},
      {"escapes are removed before decoding", R"(<a b="&\amp;"/>)", "a[b=&]", kEnd, 0, ""},
      {"entities in text", "<a>&lt;InstallDir&gt;</a>", "a\"<InstallDir>\"", kEnd, 0, ""},
      {"trimming comes before the escape", R"(<a b="\ x "/>)", "a[b= x]", kEnd, 0, ""},
      {"an escape as the last byte", R"(<a b="x\)", "a[b=x]", kNull, 0, ""},
  };
  for (const ParseCase& c : cases) check(c);
}

// Only the first non-blank text segment becomes the value, whether it comes before or after a
// child; blank segments are skipped, and a child with no name is dropped.
TEST(XmlParse, TextSegments) {
  const ParseCase cases[] = {
      {"text is trimmed", "<a>  text\r\n </a>", "a\"text\"", kEnd, 0, ""},
      {"only the first text segment is kept", "<a>one<b/>two<c/>three</a>", "a\"one\"{b,c}", kEnd, 0, ""},
      {"the first segment may follow a child", "<a><b/>two<c/>three</a>", "a\"two\"{b,c}", kEnd, 0, ""},
      {"blank segments are not text", "<a>\r\n\t<b/>\r\n</a>", "a{b}", kEnd, 0, ""},
      {"nested elements",
       "<a>\r\n\t<b>x</b>\r\n\t<c d=\"1\">\r\n\t\t<e/>\r\n\t</c>\r\n</a>", "a{b\"x\",c[d=1]{e}}", kEnd, 0, ""},
      {"a nameless child is dropped", "<a><>x</><b/></a>", "a{b}", kEnd, 0, ""},
  };
  for (const ParseCase& c : cases) check(c);
}

// Codes seen here: 1 for a / not followed by >, 2 for a missing end tag, 3 for a mismatched end
// tag, and 4 for a bad attribute name. Text that ends right after a child closes the parent
// without error, whereas trailing blanks record code 2, and trailing text after a value was
// already taken fails with no code.
TEST(XmlParse, MissingEndTagsAndErrors) {
  const ParseCase cases[] = {
      {"end of text after a complete child", "<a><b></b>", "a{b}", kEnd, 0, ""},
      {"end of text after an empty child", "<a><b/>", "a{b}", kEnd, 0, ""},
      {"blanks after the last child", "<a><b/> \r\n", "a{b}", kNull, 2, "it must be closed with </a>"},
      {"text after the last child when text was taken", "<a>x<b/> ", "a\"x\"{b}", kNull, 0, ""},
      {"start tag without following <", "<a>", "a", kNull, 2, "a must be closed with </a>"},
      {"text without following <", "<a>text", "a", kNull, 2, "a must be closed with </a>"},
      {"end tag without > or space", "<a>x</a", "a\"x\"", kNull, 2, "it must be closed with </a>"},
      {"end tag of another element", "<a></b>", "a", kNull, 3, "'<a> ... </b>' is not wel-formed."},
      {"crossed end tags", "<a><b></a></b>", "a{b}", kNull, 3, "'<b> ... </a>' is not wel-formed."},
      {"/ not followed by >", "<a/ >", "a", kNull, 1, "Element must be closed."},
      {"attribute name without space or =", "<a b>x</a>", "a", kNull, 4, "<a> attribute has error "},
      {"attribute name at the end", "<a c=\"1\" b", "a[c=1]", kNull, 4, "<a> attribute has error "},
      {"errors inside a child fail the parent", "<a><b c=\"1\"/ ></b></a>", "a{b[c=1]}", kNull, 1,
       "Element must be closed."},
  };
  for (const ParseCase& c : cases) check(c);
}

// A parse that fails without an error names the innermost element the text ended in.
TEST(XmlParse, TextEndingInsideAnElementNamesIt) {
  const struct {
    const char* input;
    const char* unfinished;
  } cases[] = {
      {"text only", ""},
      {"<abc", "abc"},
      {"<a b=\"1", "a"},
      {"<r><a b ", "a"},
      {"<r><a>x<b/> ", "a"},
      {"<r><a/> \r\n", ""},  // an error says why instead
  };
  // "<r><a>x<b/> " names a, not b, because b was already closed and the text ended in a's content.
  for (const auto& c : cases) {
    const Parsed p = parse(c.input);
    EXPECT_EQ(Parsed::kFailed, p.offset) << c.input;
    EXPECT_EQ(c.unfinished, p.options.unfinishedElement) << c.input;
  }
}

// Each offset marks the fault. In "<a/ >", 2 is the '/'. In "<a>x</b>", 4 is the '<' of the wrong
// end tag. In "<a b>", 3 is the bare attribute name. For "<a>" and "<a><b/>  ", it is the end of
// the input and the first blank after the child.
TEST(XmlParse, ErrorPositionPointsIntoTheText) {
  const struct {
    const char* input;
    long offset;
  } cases[] = {{"<a/ >", 2}, {"<a>x</b>", 4}, {"<a b>", 3}, {"<a>", 3}, {"<a><b/>  ", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.offset, parse(c.input).errorOffset);
  }
}

// One options object is reused across loads: the second failure leaves the first record in place,
// and a later success returns 4 without clearing it.
TEST(XmlParse, OnlyTheFirstErrorIsKept) {
  XmlParseOptions options;
  XmlNode root;
  EXPECT_EQ(kNull, loadInto(root, "<a></b>", options));
  EXPECT_EQ(kNull, loadInto(root, "<c/ >", options));
  EXPECT_EQ(3, options.errorCode);
  EXPECT_EQ("'<a> ... </b>' is not wel-formed.", options.errorMessage);
  // A later good document still loads; the record stays.
  EXPECT_EQ(4, loadInto(root, "<d/>", options));
  EXPECT_EQ(3, options.errorCode);
}

// With trim and decoding off, the value keeps its blanks and its &lt;. With escape set to 0,
// backslashes are ordinary bytes, so both backslashes in x\\y and the one before </a> are kept.
TEST(XmlParse, OptionsTurnOffTrimDecodingAndEscape) {
  XmlParseOptions raw;
  raw.trim = false;
  raw.decodeEntities = false;
  EXPECT_EQ(R"(a[b= &lt; ]"  t  ")", describe(*parse(R"(<a b=" &lt; ">  t  </a>)", raw).root));

  XmlParseOptions noEscape;
  noEscape.escape = 0;
  EXPECT_EQ(R"(a[b=x\\y]"t\")", describe(*parse(R"(<a b="x\\y">t\</a>)", noEscape).root));
}

// Gives levels opening tags followed by as many end tags; for example, 2 gives <e><e></e></e>.
std::string nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<e>";
  for (int i = 0; i < levels; ++i) text += "</e>";
  return text;
}

// Counts nodes down the first-child chain, with the root counting as 1.
int depthOf(const XmlNode& root) {
  int depth = 1;
  for (const XmlNode* n = &root; n->childCount(); n = n->child(0)) ++depth;
  return depth;
}

// kMaxDepth levels load whole and return the full length; one more level records code 5 and fails.
TEST(XmlParse, NestingIsLimited) {
  Parsed deepest = parse(nested(XmlNode::kMaxDepth));
  EXPECT_EQ(static_cast<long>(nested(XmlNode::kMaxDepth).size()), deepest.offset);
  EXPECT_EQ(XmlNode::kMaxDepth, depthOf(*deepest.root));

  Parsed tooDeep = parse(nested(XmlNode::kMaxDepth + 1));
  EXPECT_EQ(kNull, tooDeep.offset);
  EXPECT_EQ(5, tooDeep.options.errorCode);
  EXPECT_EQ("Element nesting too deep.", tooDeep.options.errorMessage);
  EXPECT_EQ(XmlNode::kMaxDepth, depthOf(*tooDeep.root));  // what was parsed is kept
}

// Loading replaces the name, value, attributes and children together; a failed load leaves the
// node empty, described as "".
TEST(XmlParse, LoadReplacesTheWholeNode) {
  XmlNode root("old", "old text");
  root.setAttribute("stale", "1");
  root.appendChild(XmlNode::create("child"));
  XmlParseOptions options;
  // The new document's text comes after its first child: a kept old value would hide it.
  const std::string text = "<a>\r\n\t<b/>\r\n\tnew\r\n</a>";
  EXPECT_EQ(static_cast<long>(text.size()), loadInto(root, text, options));
  EXPECT_EQ("a\"new\"{b}", describe(root));

  EXPECT_EQ(4, loadInto(root, "<c/>", options));
  EXPECT_EQ("c", describe(root));
  EXPECT_EQ(kNull, loadInto(root, "no element", options));
  EXPECT_EQ("", describe(root));
}

}  // namespace
