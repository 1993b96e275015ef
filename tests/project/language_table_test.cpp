/*
 * Checks that LanguageTable::parse turns "name=id;" text into rows of name and id, for both the
 * English and the French language string, and that rowOfId maps an id back to its row, or to -1
 * when no row has it.
 */
#include <gtest/gtest.h>

#include "builder/project/language_table.h"
#include "strings/texts.h"

using namespace builder;

TEST(LanguageTable, BuiltFromTheLanguageStringInBothLanguages) {
  struct Case { int language; const char* first; const char* second; } cases[] = {
      {texts::kEnglish, "English/US", "French"},
      {texts::kFrench, "Anglais/US", "Fran\xe7" "ais"},
  };
  // The ids in row order, so id 2000 is the last of the eight rows, at row 7.
  const unsigned ids[] = {1, 5, 3, 4, 46, 6, 86, 2000};
  for (const Case& c : cases) {
    LanguageTable table = LanguageTable::parse(texts::textIn(kTextLanguageTable, c.language));
    ASSERT_EQ(8, table.size());
    EXPECT_EQ(c.first, table.row(0).name);
    EXPECT_EQ(c.second, table.row(1).name);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(ids[row], table.row(row).id);
    EXPECT_EQ(7, table.rowOfId(2000));
    EXPECT_EQ(-1, table.rowOfId(12));
  }
}

TEST(LanguageTable, SkipsEntriesWithoutIdAndKeepsAtMost128Rows) {
  // "junk" has no "=id" part and is skipped, leaving the two rows A and B.
  EXPECT_EQ(2, LanguageTable::parse("A=1;junk;B=2;").size());
  std::string many;
  for (int i = 0; i < 200; ++i) many += "L" + std::to_string(i) + "=" + std::to_string(i) + ";";
  // Of 200 well-formed entries, only kMaxRows are kept.
  EXPECT_EQ(LanguageTable::kMaxRows, LanguageTable::parse(many).size());
}
