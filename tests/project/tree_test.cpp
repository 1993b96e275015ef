/*
 * Tests the path and XML helpers of tree.h. They cover collapsing "\..\" steps, splitting a path
 * at its last backslash, recognising absolute paths, building file row text, depth-first node
 * search, and reading numbers, flags and defaults from attributes.
 */
#include <gtest/gtest.h>

#include "builder/project/tree.h"

using namespace builder;

TEST(CollapseDotDot, RemovesEachStepWithTheSegmentBeforeIt) {
  // Each "\..\" removes itself and the segment before it: "C:\a\b\..\..\c\" loses b and then a,
  // leaving "C:\c\".
  struct Case { const char* in; const char* out; } cases[] = {
      {"C:\\proj\\..\\data\\x", "C:\\data\\x"},
      {"C:\\a\\b\\..\\..\\c\\", "C:\\c\\"},
      {"C:\\..\\x", "C:\\x"},                          // never above the drive
      {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\x"},  // nor above the share
      {"a\\..\\b", "b"},
      {"..\\..\\x", "..\\..\\x"},                      // nothing to climb
      {"C:\\a\\..", "C:\\a\\.."},                      // only "\..\" steps count
      {"C:\\plain\\path", "C:\\plain\\path"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, collapseDotDot(c.in)) << c.in;
}

TEST(PathParts, SplitAtTheLastBackslash) {
  // With no backslash, the directory part is empty and the whole string is the file part.
  EXPECT_EQ("C:\\src", directoryPart("C:\\src\\*.txt"));
  EXPECT_EQ("*.txt", filePart("C:\\src\\*.txt"));
  EXPECT_EQ("", directoryPart("name"));
  EXPECT_EQ("name", filePart("name"));
  EXPECT_TRUE(isAbsolutePath("C:\\x"));
  EXPECT_TRUE(isAbsolutePath("\\\\srv\\x"));
  EXPECT_FALSE(isAbsolutePath("files\\x"));
  // Only a drive letter or a leading double backslash makes a path absolute; a single leading
  // backslash does not.
  EXPECT_FALSE(isAbsolutePath("\\files"));
  EXPECT_EQ("C:\\src\\a.txt (<InstallDir>)", fileRowText("C:\\src", "a.txt", "<InstallDir>"));
  // A directory that already ends with a backslash gets no second one.
  EXPECT_EQ("C:\\a.txt (d)", fileRowText("C:\\", "a.txt", "d"));
}

TEST(FindNode, SearchesDepthFirstFromTheNodeItself) {
  XmlNode root("root");
  XmlNode* a = root.appendChild(XmlNode::create("a"));
  XmlNode* deep = a->appendChild(XmlNode::create("target"));
  XmlNode* later = root.appendChild(XmlNode::create("target"));
  EXPECT_EQ(&root, findNode(&root, "root"));
  EXPECT_EQ(deep, findNode(&root, "target"));  // inside the first child before the second child
  // The search starts at the given node, so a node that matches is returned itself.
  EXPECT_EQ(later, findNode(later, "target"));
  EXPECT_EQ(nullptr, findNode(&root, "missing"));
}

TEST(Attributes, NumbersAndFlags) {
  XmlNode node("n");
  node.setAttribute("flags", "3abc");
  node.setAttribute("bad", "x1");
  node.setAttribute("one", "1");
  node.setAttribute("yes", "yes");
  // Only the leading digits count, so "3abc" reads as 3. A value without leading digits, or a
  // missing attribute, reads as 0.
  EXPECT_EQ(3u, attributeNumber(&node, "flags"));
  EXPECT_EQ(0u, attributeNumber(&node, "bad"));
  EXPECT_EQ(0u, attributeNumber(&node, "absent"));
  EXPECT_TRUE(attributeIsOne(&node, "one"));
  // Only the exact value "1" counts as set.
  EXPECT_FALSE(attributeIsOne(&node, "yes"));
  EXPECT_EQ("fallback", attributeOr(&node, "absent", "fallback"));
}
