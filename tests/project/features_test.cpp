/*
 * Tests of builder::Project's feature tree, each loading XML through LoadedProject: the row list,
 * adding, editing and deleting features, and moving one past a neighbour.
 * LoadedProject::featureRows gives each row as "text|parent row", with -1 for a top-level feature
 * and the same indentation prefix in front of every sub-feature's name.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace builder;

namespace {

// One files element with a single file, used to put files between sub-features.
const std::string kFiles = "<files><folder value=\"C:/src\"><file name=\"a.txt\" destination=\"d\"/></folder></files>";

}  // namespace

// Rows come in pre-order, A, A1, A1x, A2, B, and A1x at depth two has the same prefix as A1 at
// depth one, with row 1 as its parent.
TEST(FeatureList, ListsInPreOrderWithParentsAndOnePrefix) {
  struct Case {
    const char* name;
    std::string features;
    std::vector<std::string> rows;
  } cases[] = {
      {"flat",
       "<installation-item name=\"A\"/><installation-item name=\"B\"/>",
       {"A|-1", "B|-1"}},
      {"nested, one indentation step at every depth",
       "<installation-item name=\"A\">" + kFiles +
           "<installation-item name=\"A1\"><installation-item name=\"A1x\"/></installation-item>"
           "<installation-item name=\"A2\"/></installation-item><installation-item name=\"B\"/>",
       {"A|-1", "          A1|0", "          A1x|1", "          A2|0", "B|-1"}},
      {"sub-features only, each holding files",
       "<installation-item name=\"A\"><installation-item name=\"S1\">" + kFiles +
           "</installation-item><installation-item name=\"S2\">" + kFiles + "</installation-item></installation-item>",
       {"A|-1", "          S1|0", "          S2|0"}},
      {"sub-features between files elements",
       "<installation-item name=\"A\">" + kFiles + "<installation-item name=\"S1\"/>" + kFiles +
           "<installation-item name=\"S2\"/></installation-item>",
       {"A|-1", "          S1|0", "          S2|0"}},
      {"a Feature without name ends its own and the following siblings",
       "<installation-item name=\"A\"/><installation-item/><installation-item name=\"C\"/>",
       {"A|-1"}},
  };
  for (const Case& c : cases) {
    LoadedProject loaded(c.features);
    EXPECT_EQ(c.rows, loaded.featureRows()) << c.name;
  }
}

TEST(FeatureEdit, AddEditDeleteAndTheFlagsWritten) {
  LoadedProject loaded("<installation-item name=\"A\" flags=\"1\"/>");
  Project& p = loaded.project;
  EXPECT_FALSE(p.isModified());

  // The new sub-feature is placed right after its parent, at row 1; with these arguments its flags
  // are "2", and "0" for the top-level one below.
  EXPECT_EQ(1, p.addFeature(0, "Sub", false, true));
  EXPECT_TRUE(p.isModified());
  XmlNode* sub = p.featureRows()[1].feature;
  EXPECT_EQ("          Sub", p.featureRows()[1].text);
  EXPECT_EQ("2", attributeOr(sub, "flags"));
  EXPECT_EQ("", attributeOr(sub, "description", "absent"));
  EXPECT_EQ(nullptr, sub->attributeValue("rebootifinstalled"));  // only written by an edit

  // Parent -1 adds at top level after the existing rows, so Top lands at row 2, behind A and Sub.
  EXPECT_EQ(2, p.addFeature(-1, "Top", false, false));
  EXPECT_EQ("0", attributeOr(p.featureRows()[2].feature, "flags"));

  // flags "1" reads as always installed and is written back as "3".
  XmlNode* a = p.featureRows()[0].feature;
  ASSERT_EQ(0, p.editFeature(0, "A2", true, true, true, false));
  EXPECT_EQ("3", attributeOr(a, "flags"));
  EXPECT_EQ("1", attributeOr(a, "rebootifinstalled"));
  EXPECT_EQ("0", attributeOr(a, "rebootifuninstalled"));
  EXPECT_EQ("A2", p.featureRows()[0].text);

  ASSERT_EQ(0, p.deleteFeature(0));  // with its sub-feature
  ASSERT_EQ(1u, p.featureRows().size());
  EXPECT_EQ("Top", p.featureRows()[0].text);
  // A row past the end gives -1.
  EXPECT_EQ(-1, p.deleteFeature(5));
}

TEST(FeatureMove, SwapsWithTheNeighbourOfTheSameParent) {
  LoadedProject loaded(
      "<installation-item name=\"A\"><installation-item name=\"A1\"/><installation-item name=\"A2\"/>"
      "</installation-item><installation-item name=\"B\"/>");
  Project& p = loaded.project;
  // rows: A, A1, A2, B
  EXPECT_FALSE(p.canMoveFeature(0, true));
  EXPECT_TRUE(p.canMoveFeature(0, false));  // the next top-level row, past A's sub-features
  EXPECT_FALSE(p.canMoveFeature(1, true));  // a sub-feature looks only at the row just before
  EXPECT_TRUE(p.canMoveFeature(1, false));
  EXPECT_FALSE(p.canMoveFeature(2, false));
  EXPECT_TRUE(p.canMoveFeature(3, true));

  // A's sub-features follow it, so their parent row becomes 1, and the selection follows B to row
  // 0.
  EXPECT_EQ(0, p.moveFeature(3, true));  // B goes before A, nothing else moves
  EXPECT_EQ((std::vector<std::string>{"B|-1", "A|-1", "          A1|1", "          A2|1"}), loaded.featureRows());
  EXPECT_TRUE(p.featureSelection()[0]);
  EXPECT_TRUE(p.isModified());

  // A1 at row 2 swaps with A2 and is returned at its new row, 3; row 0 cannot move up, giving -1.
  EXPECT_EQ(3, p.moveFeature(2, false));
  EXPECT_EQ((std::vector<std::string>{"B|-1", "A|-1", "          A2|1", "          A1|1"}), loaded.featureRows());
  EXPECT_EQ(-1, p.moveFeature(0, true));
}
