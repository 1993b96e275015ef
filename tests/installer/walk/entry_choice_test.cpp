// The entry a wanted file takes among an archive's entry names, and the total bar.
#include <gtest/gtest.h>

#include "installer/core/entry_choice.h"
#include "installer/core/install_walk.h"
#include "installer/core/resource_languages.h"

namespace installer {
namespace {

struct ChoiceCase {
  const char* wanted;
  std::vector<std::string> entries;
  int chosen;
};

TEST(EntryChoice, TakesTheEntryWhoseFoldersMatchFurthest) {
  const ChoiceCase cases[] = {
      {"\\b\\x.dll", {"src\\a\\x.dll", "src\\b\\x.dll"}, 1},
      {"\\a\\x.dll", {"src\\a\\x.dll", "src\\b\\x.dll"}, 0},
      // Letter case does not matter.
      {"\\B\\X.DLL", {"src\\a\\x.dll", "SRC\\b\\x.Dll"}, 1},
      // The file name alone scores nothing: a name stored without folder never matches.
      {"\\x.dll", {"x.dll"}, -1},
      // A different name keeps no point even when the folders match.
      {"\\b\\y.dll", {"src\\b\\x.dll"}, -1},
      // Equal scores: the earlier entry.
      {"\\x.dll", {"one\\x.dll", "two\\x.dll"}, 0},
      // The longer match wins whatever the order.
      {"\\lib\\sub\\x.dll", {"src\\lib\\x.dll", "src\\lib\\sub\\x.dll", "lib\\sub"}, 1},
      {"\\x.dll", {}, -1},
      // A wanted path longer than the entry is compared over the entry's length.
      {"\\deep\\er\\x.dll", {"er\\x.dll"}, 0},
  };
  for (const ChoiceCase& c : cases) EXPECT_EQ(c.chosen, chooseEntry(c.wanted, c.entries)) << c.wanted;
}

// The choice through the index of file names is the one a look at every entry makes.
TEST(EntryChoice, IndexChoosesAsEveryEntryWouldBeWeighed) {
  const std::vector<std::string> entries = {
      "x.dll",        "src\\a\\x.dll", "SRC\\B\\X.DLL", "src\\b\\x.dll", "lib\\sub\\",   "lib\\sub",
      "a\\y.dll",     "b\\xx.dll",     "\\x.dll",       "deep\\er\\X.dll", "other\\x.dl",  "src\\a\\x.dll"};
  const char* const wanted[] = {"\\x.dll", "\\a\\x.dll", "\\b\\X.Dll", "\\er\\x.dll", "\\sub\\", "\\lib\\sub",
                                "x.dll",   "",           "\\",          "\\y.dll",     "\\xx.dll",  "\\z.dll"};
  EntryChooser chooser(entries);
  for (const char* w : wanted) {
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      int score = entryScore(w, entries[i]);
      if (score > bestScore) best = static_cast<int>(i), bestScore = score;
    }
    EXPECT_EQ(best, chooser.choose(w)) << w;
  }
}

TEST(EntryChoice, ScoresFromTheFirstMatchedBackslash) {
  EXPECT_EQ(1, entryScore("\\b\\x.dll", "src\\a\\x.dll"));
  EXPECT_EQ(3, entryScore("\\b\\x.dll", "src\\b\\x.dll"));
  EXPECT_EQ(0, entryScore("\\x.dll", "x.dll"));
  EXPECT_EQ(0, entryScore("", "x.dll"));
}

TEST(WalkProgress, TotalBarFollowsFileSetsAndFinishedFeatures) {
  EXPECT_EQ(20, walkTotalProgress(0, 4, 0, 2));
  EXPECT_EQ(27, walkTotalProgress(3, 4, 0, 2));
  EXPECT_EQ(55, walkTotalProgress(0, 4, 1, 2));
  EXPECT_EQ(90, walkTotalProgress(0, 0, 2, 2));
  EXPECT_EQ(46, walkTotalProgress(1, 3, 1, 3));
}

TEST(WalkProgress, PreferredLanguageOfEachCode) {
  const std::pair<uint32_t, unsigned> cases[] = {{1, 9},  {3, 10}, {4, 7},    {5, 12}, {6, 16},
                                                 {46, 29}, {86, 4}, {2000, 17}, {31, 9}};
  for (const auto& c : cases) EXPECT_EQ(c.second, preferredPrimaryLanguage(c.first)) << c.first;
}

}  // namespace
}  // namespace installer
