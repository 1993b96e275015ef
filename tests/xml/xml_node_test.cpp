// The node model: lookups, edits and ownership.
#include <gtest/gtest.h>

#include "xml_test_support.h"

using namespace builder;

namespace {

// Duplicate names stay separate. Lookup by name returns the first match, setAttribute changes that
// first match in place, and a name not yet present is appended at the end.
TEST(XmlNode, AttributeLookupTakesTheFirst) {
  XmlNode node("n");
  node.appendAttribute(std::unique_ptr<XmlAttribute>(new XmlAttribute("a", "1")));
  node.appendAttribute(std::unique_ptr<XmlAttribute>(new XmlAttribute("a", "2")));
  node.appendAttribute(std::unique_ptr<XmlAttribute>(new XmlAttribute("empty", "")));
  EXPECT_EQ(node.attributeAt(0), node.attribute("a"));
  EXPECT_STREQ("1", node.attributeValue("a"));
  EXPECT_STREQ("", node.attributeValue("empty"));
  EXPECT_EQ(nullptr, node.attributeValue("A"));  // exact bytes, no case folding
  EXPECT_EQ(nullptr, node.attribute("missing"));
  // An appended attribute gets the node as its owner.
  EXPECT_EQ(&node, node.attributeAt(2)->owner);
  EXPECT_EQ(nullptr, node.attributeAt(3));
  // Indexes outside 0 to count-1 give null on both sides.
  EXPECT_EQ(nullptr, node.attributeAt(-1));

  node.setAttribute("a", "changed");
  node.setAttribute("new", "x");
  EXPECT_EQ("n[a=changed,a=2,empty=,new=x]", describe(node));
  EXPECT_EQ(&node, node.attribute("new")->owner);
}

TEST(XmlNode, ChildrenByIndexAndSibling) {
  XmlNode root("r");
  XmlNode* a = root.appendChild(XmlNode::create("a"));
  // A null value is stored as an empty string.
  XmlNode* b = root.appendChild(XmlNode::create("b", nullptr));
  XmlNode* c = root.appendChild(XmlNode::create("c", "v"));
  EXPECT_EQ(&root, b->parent);
  EXPECT_EQ(3, root.childCount());
  EXPECT_EQ(a, root.child(0));
  EXPECT_EQ(nullptr, root.child(-1));
  EXPECT_EQ(nullptr, root.child(3));
  EXPECT_EQ(2, root.indexOf(c));
  EXPECT_EQ(-1, root.indexOf(&root));
  EXPECT_EQ(b, a->nextSibling());
  EXPECT_EQ(nullptr, c->nextSibling());
  // A node without a parent has no next sibling.
  EXPECT_EQ(nullptr, root.nextSibling());
  EXPECT_EQ("", b->value);
  EXPECT_EQ("r{a,b,c\"v\"}", describe(root));
}

TEST(XmlNode, RemoveAndSwap) {
  XmlNode root("r");
  XmlNode* a = root.appendChild(XmlNode::create("a"));
  XmlNode* b = root.appendChild(XmlNode::create("b"));
  XmlNode* grandchild = b->appendChild(XmlNode::create("g"));
  XmlNode* c = root.appendChild(XmlNode::create("c"));
  XmlNode stranger("s");

  // Only direct children can be removed or swapped; a grandchild, a stranger or null is refused
  // and leaves the tree as it was.
  EXPECT_FALSE(root.removeChild(grandchild));
  EXPECT_FALSE(root.removeChild(&stranger));
  EXPECT_FALSE(root.removeChild(nullptr));
  EXPECT_FALSE(root.swapChildren(a, grandchild));
  EXPECT_EQ("r{a,b{g},c}", describe(root));

  EXPECT_TRUE(root.swapChildren(a, c));
  EXPECT_EQ("r{c,b{g},a}", describe(root));
  EXPECT_TRUE(root.removeChild(b));
  EXPECT_EQ("r{c,a}", describe(root));
  // After the swap and the removal, sibling links follow the new order.
  EXPECT_EQ(a, c->nextSibling());

  root.setAttribute("x", "1");
  // clear drops attributes and children but keeps the name.
  root.clear();
  EXPECT_EQ("r", describe(root));
}

// Built as one chain: recursive destruction or writing would exhaust the stack.
TEST(XmlNode, VeryDeepAndVeryWideTrees) {
  const int kLevels = 200000;
  {
    XmlNode root("d");
    XmlNode* node = &root;
    for (int i = 1; i < kLevels; ++i) node = node->appendChild(XmlNode::create("d"));
    XmlWriteOptions options;
    options.lineBreaks = false;
    const std::string text = root.toText(options);
    // Each of the 199999 outer levels writes <d> and </d>, 7 bytes, and the innermost writes <d/>,
    // 4 bytes: 199999 * 7 + 4 = 1399997.
    EXPECT_EQ(static_cast<size_t>(kLevels - 1) * 7 + 4, text.size());  // <d>...</d> and <d/>
    EXPECT_EQ("<d><d><d>", text.substr(0, 9));
  }
  XmlNode wide("w");
  // 200000 siblings under one node check that a very wide list also builds and counts.
  for (int i = 0; i < kLevels; ++i) wide.appendChild(XmlNode::create("c"));
  EXPECT_EQ(kLevels, wide.childCount());
}

}  // namespace
