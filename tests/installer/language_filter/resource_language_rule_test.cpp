#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "installer/core/resource_languages.h"

using namespace installer;

TEST(ResourceLanguageRule, KeepsThePreferredThenEnglishThenTheFirst) {
  struct Case {
    std::vector<uint16_t> languages;
    uint32_t preferred;
    size_t kept;
  } cases[] = {
      {{0x407, 0x409, 0x40C}, 12, 2},          // French present
      {{0x407, 0x409, 0x40C}, 10, 1},          // Spanish absent: English
      {{0x000, 0x407, 0x409, 0x40C}, 10, 2},   // English before the neutral one listed first
      {{0x407, 0x40C}, 10, 0},                 // neither: the first
      {{0x000, 0x407}, 10, 0},                 // the neutral one when it is first
      {{0x409, 0x40C, 0xC0C}, 12, 1},          // the first of two French ones
      {{0x809, 0x409}, 10, 0},                 // the first of two English ones
      {{0x809, 0x409}, 9, 0},
      {{0x40C}, 7, 0},                         // a single language stays whatever is preferred
      {{0x0411, 0x0804}, 4, 1},                // Chinese by its primary language
      {{0x0411, 0x0804}, 17, 0},               // Japanese
      {{0x0100 | 12, 0x40C}, 12, 0},           // the rule reads the low byte only
      {{}, 12, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.kept, keptLanguagePosition(c.languages.data(), c.languages.size(), c.preferred))
        << "preferred " << c.preferred << " among " << c.languages.size();
}

TEST(ResourceLanguageRule, PrefersThePrimaryLanguageOfTheChosenCode) {
  const uint32_t table[][2] = {{1, 9},  {3, 10},  {4, 7},   {5, 12},  {6, 16},
                               {46, 29}, {86, 4}, {2000, 17}, {0, 9},   {11, 9}, {999, 9}};
  for (const auto& row : table) EXPECT_EQ(row[1], preferredPrimaryLanguage(row[0])) << "code " << row[0];
}
