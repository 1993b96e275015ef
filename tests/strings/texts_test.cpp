// The programs' string tables: every id the code declares has a text in both
// languages, and the two languages of an id take the same printf arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strings/installer_texts.h"
#include "strings/texts.h"
#include "tests/strings/table_check.h"
#include "tests/support/temp_directory.h"

using strings_test::declaredIds;
using strings_test::placeholderKinds;
using strings_test::tableProblems;
using Kinds = std::vector<std::string>;

// A '*' adds its own "d": "%*d and %.*s" gives d, d for the first conversion and d, s for the
// second.
TEST(TableCheck, ReadsTheArgumentsOfAFormat) {
  const struct {
    const char* format;
    Kinds kinds;
  } cases[] = {
      {"no placeholder", {}},
      {"Item %d of %d", {"d", "d"}},
      {"%i%c", {"d", "d"}},
      {"%8u/%u Kb", {"u", "u"}},
      {"%8.8x,%8.8X,%o", {"u", "u", "u"}},
      {"100%% of %s", {"s"}},
      {"%-20s|%+.3f|%#x|% d", {"s", "f", "u", "d"}},
      {"%*d and %.*s", {"d", "d", "d", "s"}},
      {"%lu %hd %lld %I64u %zu", {"lu", "hd", "lld", "I64u", "zu"}},
      {"%p %n", {"p", "n"}},
      {"ends in %", {"bad"}},
      {"%y then %s", {"bad", "s"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.kinds, placeholderKinds(c.format)) << c.format;
}

// Problems come in table order, with declared ids that are missing at the end. Entries 4 and 7
// match despite spacing and precision. The duplicate id 1 is reported at its second entry, after
// entry 5. Entry 8's "%!" is unknown in both languages, so it gives a single line.
TEST(TableCheck, FindsEveryFaultOfABrokenTable) {
  const texts::TextEntry entries[] = {
      {1, "Item %u of %u", "\xc9l\xe9ment %u sur %u"},
      {2, "Cannot read %s", "Lecture de %u impossible"},
      {3, "%s in %s", "%s"},
      {4, "%d%% done", "%d %% fait"},
      {5, "Cancel", ""},
      {1, "again", "encore"},
      {6, "%lu bytes", "%u octets"},
      {7, "%8.8x,%8.8x", "%x,%x"},
      {8, "Save 50%!", "50%!"},
      {9, "", "rien"},
  };
  const Kinds expected = {
      "2: English takes %s, French %u",
      "3: English takes %s%s, French %s",
      "5: no French text",
      "1: id twice",
      "6: English takes %lu, French %u",
      "8: a placeholder printf does not know",
      "9: no English text",
      "10: declared, not in the table",
  };
  EXPECT_EQ(expected, tableProblems(texts::tableOf(entries), {1, 2, 10}));
}

TEST(TableCheck, FindsTheIdsAHeaderDeclares) {
  const std::string header =
      "enum BuilderText {\n  kTextDone = 170,  // \"Done\"\n  kTextCliUsage=900,\n  kColourRed = 3,\n};\n";
  // kColourRed lacks the prefix, and "kTextCliUsage=900" shows that spaces around "=" are
  // optional.
  EXPECT_EQ((std::vector<int>{170, 900}), declaredIds(header, "kText"));
}

TEST(Texts, EveryProgramsTableIsCompleteAndItsLanguagesAgree) {
  const struct {
    const texts::TextTable& table;
    const char* header;
    const char* prefix;
  } programs[] = {
      {texts::builderTexts(), "strings/texts.h", "kText"},
      {texts::installerTexts(), "strings/installer_texts.h", "kInstallerText"},
  };
  for (const auto& p : programs) {
    SCOPED_TRACE(p.header);
    const std::string header = veld_test::readFile(std::string(VELD_SOURCE_DIR) + "/" + p.header);
    const std::vector<int> declared = declaredIds(header, p.prefix);
    // More than one declared id is required, so a scan that finds nothing cannot pass the check
    // without testing anything.
    ASSERT_LT(1u, declared.size()) << header;
    EXPECT_EQ(Kinds{}, tableProblems(p.table, declared));
  }
}

TEST(Texts, EveryBuilderTextExistsInBothLanguages) {
  const texts::TextTable& table = texts::builderTexts();
  for (size_t i = 0; i < table.count; ++i) {
    const int id = table.entries[i].id;
    EXPECT_STRNE("", texts::textIn(id, texts::kEnglish)) << id;
    EXPECT_STRNE("", texts::textIn(id, texts::kFrench)) << id;
  }
  // Id 147 holds the bad-format message that the ISF load tests expect.
  EXPECT_STREQ("Can't read file %s, bad format", texts::textIn(147, texts::kEnglish));
  // An id absent from the table gives an empty string rather than failing.
  EXPECT_STREQ("", texts::textIn(9999, texts::kEnglish));
}

TEST(Texts, TheInstallerLooksUpItsOwnTableInTheCurrentLanguage) {
  // The language is global. It is set back to English before the test ends, since the other tests
  // compare English texts.
  texts::setLanguage(texts::kFrench);
  EXPECT_STREQ("Chemin web :", texts::installerText(kInstallerTextWebPath));
  texts::setLanguage(texts::kEnglish);
  EXPECT_STREQ("Web path:", texts::installerText(kInstallerTextWebPath));
  // A builder id is not in the installer's table, so it reads empty.
  EXPECT_STREQ("", texts::installerText(170));  // a builder id
}
