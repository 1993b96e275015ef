/*
 * Checks the rule functions the install plan builds on, each through a table of cases: language
 * conditions and tagged alternative texts, the default and offered languages, os codes and masks,
 * placeholder expansion into a path buffer, and the size and disk-space texts. Each function is
 * called on its own with literal input; the disk-space text also depends on the language set
 * through texts::setLanguage.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "installer/core/languages.h"
#include "installer/core/placeholders.h"
#include "installer/core/size_text.h"
#include "installer/core/system_code.h"
#include "strings/text_table.h"

using namespace installer;

namespace {

package::Slice slice(const char* text) { return package::Slice{text, strlen(text)}; }
std::string str(package::Slice s) { return std::string(s.data, s.size); }

}  // namespace

TEST(LanguageCondition, MatchesCodesAndTagsOfEveryBracket) {
  struct Case {
    const char* condition;
    uint32_t code;
    bool matches;
  } cases[] = {
      {"", 1, true},        {"", 2000, true},
      {"[SP][GE]", 3, true}, {"[SP][GE]", 4, true}, {"[SP][GE]", 1, false}, {"[SP][GE]", 5, false},
      {"[PO]", 11, true},   {"[PO]", 1045, true}, {"[PO]", 1, false},
      {"[1][5]", 1, true},  {"[1][5]", 5, true},  {"[1][5]", 4, false},
      {"[5]", 5, true},     {"[FR]", 5, true},    {"[fr]", 5, true},     {"[Fr]", 4, false},
      {"[46]", 46, true},   {"[46]", 4, false},   {"[2000]", 2000, true},
      {"[GE", 4, true},     {"[G", 4, false},     {"[", 4, false},      {"GE", 4, false},
      {"x[3]y[JA]", 2000, true},
  };
  // Each bracket is tried in turn, a number compared whole with the code ([46] is not 4) and a tag
  // compared with the language; text outside brackets is ignored, and an empty condition matches
  // any code. [fr] matches as [FR] does, the mixed [Fr] does not, and an unclosed [GE still
  // matches while [G and [ do not.
  for (const Case& c : cases)
    EXPECT_EQ(c.matches, matchLanguageTag(c.code, slice(c.condition))) << c.condition << " for " << c.code;
}

TEST(LanguageText, TakesTheFirstMatchingAlternativeElseTheLast) {
  struct Case {
    const char* text;
    uint32_t code;
    const char* shown;
  } cases[] = {
      {"Main[5]", 1, "Main[5]"},  // no alternatives: as it stands, tag included
      {"Main", 5, "Main"},
      {"Main[1]|Principal[5]|Haupt", 5, "Principal"},
      {"Main[1]|Principal[5]|Haupt", 4, "Haupt"},
      {"Main[1]|Principal[5]|Haupt", 1, "Main"},
      {"Plain|French[FR]|Last[4]", 1, "Last"},  // an untagged one before the last is never chosen
      {"Plain|French[FR]|Last[4]", 5, "French"},
      {"A[1]|", 5, ""},
      {"|B[5]", 5, ""},  // an empty alternative matches every language
  };
  // Alternatives split at |; the first whose final bracket matches is shown without its tag,
  // otherwise the last one, its tag removed too, as Last[4] shows for code 1. A single text with
  // no | is returned whole.
  for (const Case& c : cases) EXPECT_EQ(c.shown, str(selectLanguageText(c.code, slice(c.text)))) << c.text << " for " << c.code;
}

TEST(Languages, DefaultFollowsTheLocaleUnlessUninstalling) {
  struct Case {
    uint32_t lcid, code;
  } cases[] = {
      {0x040c, 5}, {0x080c, 5}, {0x0c0a, 3}, {0x0407, 4}, {0x041d, 46}, {0x0410, 6},
      {0x0804, 86}, {0x0411, 2000}, {0x0409, 1}, {0x0415, 1}, {0x0416, 1}, {0, 1},
  };
  // Locale ids map to language codes; ids without a mapping here, and 0, give 1.
  for (const Case& c : cases) EXPECT_EQ(c.code, defaultLanguage(false, 5, c.lcid)) << std::hex << c.lcid;
  // When uninstalling, the previous language wins over the locale.
  EXPECT_EQ(46u, defaultLanguage(true, 46, 0x040c));
}

TEST(Languages, TheMaskRemovesOfferedEntriesAndTheStartFallsBackToTheFirst) {
  size_t positions[kOfferedLanguageCount];
  ASSERT_EQ(8u, offeredLanguages(0, positions));
  EXPECT_EQ(2000u, kOfferedLanguages[positions[7]].code);
  // Bit i of the mask leaves out entry i: 0x22 drops entries 1 and 5, so the second offered
  // position is 2.
  ASSERT_EQ(6u, offeredLanguages(0x22, positions));  // French and Italian left out
  EXPECT_EQ(2u, positions[1]);
  ASSERT_EQ(1u, offeredLanguages(0xFE, positions));
  EXPECT_EQ(0u, positions[0]);
  EXPECT_EQ(0u, offeredLanguages(0xFF, positions));

  // The result is a position in the full table, not among the offered entries: 0x0F leaves four
  // entries offered, yet 2000 starts at 7.
  EXPECT_EQ(1, startingLanguagePosition(0, 5));
  EXPECT_EQ(7, startingLanguagePosition(0x0F, 2000));
  EXPECT_EQ(2, startingLanguagePosition(0x03, 5));  // French excluded: Spanish, the first offered
  EXPECT_EQ(0, startingLanguagePosition(0, 11));    // a language the box does not offer
  EXPECT_EQ(-1, startingLanguagePosition(0xFF, 1));
}

TEST(SystemCode, NamesEachVersionAndItsFamily) {
  struct Case {
    uint32_t platformId, major, minor, osCode;
    bool nt;
  } cases[] = {
      {1, 4, 0, 8, false},    {1, 4, 10, 16, false},  {1, 4, 90, 32, false}, {1, 5, 0, 0x80000000u, false},
      {2, 4, 0, 64, true},    {2, 5, 0, 128, true},   {2, 5, 1, 256, true},  {2, 5, 2, 512, true},
      {2, 6, 1, 0x80000000u, true}, {3, 4, 0, 0x80000000u, true},
  };
  // Platform 1 gives 8, 16 and 32 for 4.0, 4.10 and 4.90, and platform 2 gives 64 to 512 for 4.0
  // to 5.2; every other pair here gets 0x80000000, and only platform 1 is not nt.
  for (const Case& c : cases) {
    SystemCode code = systemCodeOf(c.platformId, c.major, c.minor);
    EXPECT_EQ(c.osCode, code.osCode) << c.platformId << " " << c.major << "." << c.minor;
    EXPECT_EQ(c.nt, code.nt) << c.platformId << " " << c.major << "." << c.minor;
  }
}

TEST(SystemCode, MasksMatchGroupsOrTheOwnVersion) {
  const SystemCode win95 = systemCodeOf(1, 4, 0), me = systemCodeOf(1, 4, 90), w2000 = systemCodeOf(2, 5, 0),
                   xp = systemCodeOf(2, 5, 1), vista = systemCodeOf(2, 6, 0);
  const SystemCode all[] = {win95, me, w2000, xp, vista};
  // Masks 0, 1 and 6 match every system here; 0x80000000 matches none, even those whose code it
  // is.
  for (const SystemCode& system : all) {
    EXPECT_TRUE(matchOsMask(system, 0));
    EXPECT_TRUE(matchOsMask(system, 1));
    EXPECT_TRUE(matchOsMask(system, 6));
    EXPECT_FALSE(matchOsMask(system, 0x80000000u));  // the unnamed code is no mask bit
  }
  EXPECT_TRUE(matchOsMask(xp, 256));
  for (const SystemCode& system : {win95, me, w2000, vista}) EXPECT_FALSE(matchOsMask(system, 256));
  // 2 matches Me but not 2000, and 4 matches Vista but not 95: these bits match a group rather
  // than one code, and Vista, which has no code of its own, still matches 4.
  EXPECT_TRUE(matchOsMask(me, 2));
  EXPECT_FALSE(matchOsMask(w2000, 2));
  EXPECT_TRUE(matchOsMask(vista, 4));
  EXPECT_FALSE(matchOsMask(win95, 4));
  // Bits of several versions combine: 8 | 128 matches 95 through its 8, and does not match XP.
  EXPECT_TRUE(matchOsMask(win95, 8 | 128));
  EXPECT_FALSE(matchOsMask(xp, 8 | 128));
}

TEST(Placeholders, ExpandWithOneSeparatorAndBackslashes) {
  const PlaceholderValues values = {"C:\\Apps\\Demo", "C:\\Program Files"};
  struct Case {
    const char* path;
    const char* expanded;
  } cases[] = {
      {"<InstallDir>veldsetup.exe", "C:\\Apps\\Demo\\veldsetup.exe"},
      {"<InstallDir>\\veldsetup.exe", "C:\\Apps\\Demo\\veldsetup.exe"},
      {"<InstallDir>/doc/a.txt", "C:\\Apps\\Demo\\doc\\a.txt"},
      {"<InstallDir>", "C:\\Apps\\Demo\\"},
      {"<ProgramFiles>\\Shared\\x.dll", "C:\\Program Files\\Shared\\x.dll"},
      {"<InstallDir>a<InstallDir>b", "C:\\Apps\\Demo\\aC:\\Apps\\Demo\\b"},
      {"D:/data/<installdir>", "D:\\data\\<installdir>"},  // the names are matched exactly
      {"", ""},
  };
  // Exactly one backslash goes between the value and the rest, forward slashes become backslashes,
  // every occurrence is replaced, and a bare <InstallDir> ends in a backslash.
  for (const Case& c : cases) {
    char out[platform::kMaxPath];
    EXPECT_TRUE(expandPlaceholders(c.path, values, out)) << c.path;
    EXPECT_STREQ(c.expanded, out) << c.path;
  }
}

TEST(Placeholders, InstallDirectoryValuesThatCouldDoubleOrLoop) {
  char out[platform::kMaxPath];
  // A directory chosen with a final backslash gets no second one.
  EXPECT_TRUE(expandPlaceholders("<InstallDir>a.exe", PlaceholderValues{"D:\\", "C:\\PF"}, out));
  EXPECT_STREQ("D:\\a.exe", out);
  // The install directory may itself start in the program files folder.
  EXPECT_TRUE(expandPlaceholders("<InstallDir>a.exe", PlaceholderValues{"<ProgramFiles>\\Demo", "C:\\PF"}, out));
  EXPECT_STREQ("C:\\PF\\Demo\\a.exe", out);
  // A directory holding the placeholder is put in once, not expanded forever.
  EXPECT_TRUE(expandPlaceholders("<InstallDir>a.exe", PlaceholderValues{"C:\\<InstallDir>", "C:\\PF"}, out));
  EXPECT_STREQ("C:\\<InstallDir>\\a.exe", out);
}

TEST(Placeholders, AResultLongerThanAPathIsRefused) {
  const std::string directory = "C:\\" + std::string(240, 'd');
  const PlaceholderValues values = {directory.c_str(), "C:\\PF"};
  char out[platform::kMaxPath];
  // 243 characters of directory, one backslash and 15 f's make 259, the longest result accepted;
  // one more f is refused and leaves out empty.
  const std::string fits = "<InstallDir>" + std::string(259 - directory.size() - 1, 'f');
  EXPECT_TRUE(expandPlaceholders(fits.c_str(), values, out));
  EXPECT_EQ(259u, strlen(out));
  EXPECT_FALSE(expandPlaceholders((fits + "f").c_str(), values, out));
  EXPECT_STREQ("", out);
  char small[8];
  EXPECT_FALSE(expandPlaceholders("<InstallDir>", values, small));
}

TEST(SizeText, KilobytesUpToOneMegabyteThenTenths) {
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 K"},
      {1023, "0 K"},
      {1048576, "1024 K"},
      {1048577, "1.0 M"},
      {1572864, "1.5 M"},
      {1048576 + 0x19800 - 1, "1.0 M"},
      {1048576 + 0x19800, "1.1 M"},
      {2097151, "1.9 M"},  // the last bytes below 2 M never show as ten tenths
      {int64_t{5000} * 1048576, "5000.0 M"},
  };
  // Up to 1048576 bytes the text is whole kilobytes, truncated (1023 is 0 K); above that it is
  // megabytes with one decimal. The tenth turns over 0x19800 bytes (102 K) past a megabyte, not at
  // a tenth of 1048576, and it stays at 9 below 2 M.
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, sizeText(static_cast<uint64_t>(c.bytes))) << c.bytes;
    EXPECT_EQ(c.text, signedSizeText(c.bytes)) << c.bytes;
    if (c.bytes) {
      // Negative values get the same text with a minus in front; 0 is skipped because it has no
      // negative.
      EXPECT_EQ(std::string("-") + c.text, signedSizeText(-c.bytes)) << c.bytes;
    }
  }
}

TEST(SizeText, DiskSpaceLineInTheUsersLanguage) {
  // The text language is global, so it is saved here and restored for the other tests.
  const int saved = texts::language();
  texts::setLanguage(texts::kEnglish);
  EXPECT_EQ("Necessary disk space : -1.5 M", diskSpaceText(-1572864));
  texts::setLanguage(texts::kFrench);
  // The literal is split so that the hex escape ends before the c, which is itself a hex digit.
  EXPECT_EQ("Espace disque n\xe9" "cessaire : 2 K", diskSpaceText(2048));
  texts::setLanguage(saved);
}

TEST(Placeholders, ProgramFilesFolderIsTheSystemsWithoutAFinalBackslash) {
  char folder[platform::kMaxPath];
  // The system's folder, not a placeholder value: longer than a drive root and without the final
  // backslash that expansion adds on its own.
  programFilesFolder(folder);
  const size_t length = strlen(folder);
  ASSERT_GT(length, 3u);
  EXPECT_NE('\\', folder[length - 1]);
#ifdef _WIN32
  uint32_t attributes = 0;
  ASSERT_EQ(platform::kOk, platform::fileAttributes(folder, &attributes)) << folder;
  EXPECT_TRUE(attributes & platform::kAttrDirectory) << folder;
#endif
}
