// Name handling: MS-DOS wildcards, item matching, target paths and their refusals,
// 8.3 names and stored-name conversion.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "archive/common/wildcard.h"
#include "archive/unzip/filespec.h"
#include "archive/unzip/name_text.h"
#include "archive/unzip/target_path.h"

namespace {

// Each case gives a pattern, a name and whether they should match. Together they show the base and
// the extension compared on their own: a pattern with no dot matches only names with no extension
// ("*" rejects "a.txt"), a star ends the matching of its part ("a*z.txt" matches "abc.txt"), and
// case is ignored, including for 1252 accented letters.
TEST(Wildcard, ComparesBaseAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},
      {"*.*", "", true},
      {"*.*", "a.b.c", true},
      {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},
      {"*.txt", "txt", false},
      {"*", "Makefile", true},
      {"*", "a.txt", false},
      {"*.", "a", true},
      {"*.", "a.b", false},
      {"a?.b*", "ab.bin", true},
      {"a?.b*", "a.bin", false},
      {"a?.b*", "abc.bin", false},
      {"a*z.txt", "abc.txt", true},  // after "*" nothing counts
      {"?.?", "a.b", true},
      {"?.?", "a.", false},
      {"readme", "README", true},
      {"readme", "readme.txt", false},
      {"*.TXT", "\xe9t\xe9.txt", true},
      {"\xc9T\xc9.*", "\xe9t\xe9.doc", true},  // 1252 accented letters fold
      {".profile", ".PROFILE", true},
      {"*.profile", ".profile", true},
  };
  // The pattern and name are streamed into the failure message, so a failing case can be told
  // apart from the rest of the table.
  for (const Case& c : cases)
    EXPECT_EQ(c.match, archive::dosWildcardMatch(c.pattern, c.name)) << c.pattern << " / " << c.name;
}

// The cases show what an item with no folder in it matches: only top-level members, unless recurse
// is set. With recurse it matches the last part at any depth, and a directory member matches by
// its own name. An item with a folder matches only members directly in that folder, unless recurse
// is set. Folder names are compared whole and ignoring case ("app" misses "Apps"), and backslashes
// in an item act as slashes.
TEST(Filespec, ItemsWithoutDirectoryNeedRecurseForMembersInFolders) {
  struct Case {
    const char* item;
    const char* member;
    bool recurse;
    bool match;
  } cases[] = {
      {"*.*", "a.txt", false, true},
      {"*.*", "dir/", false, true},
      {"*.*", "dir/a.txt", false, false},
      {"*.*", "dir/a.txt", true, true},
      {"*.*", "dir/sub/", true, true},
      {"sub", "dir/sub/", true, true},  // a directory member by its own name
      {"a.dll", "Data/App/bin/A.DLL", true, true},
      {"a.dll", "Data/App/bin/A.DLL", false, false},
      {"Data\\App\\bin\\a.dll", "Data/App/bin/a.dll", false, true},
      {"data/app/*.dll", "Data/App/bin/a.dll", false, false},
      {"data/app/*.dll", "Data/App/bin/a.dll", true, true},
      {"data/app/*.dll", "Data/App/a.dll", false, true},
      {"data/app/*.dll", "Data/Apps/a.dll", true, false},
      {"data/app/*.dll", "a.dll", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, unzip::itemMatches(c.item, c.member, c.recurse))
        << c.item << " / " << c.member << " recurse " << c.recurse;
}

// Items are split at spaces, and double quotes keep "my file.dat" whole. A member inside a folder
// still matches an item with no folder here, which itemMatches allows only with recurse.
TEST(Filespec, ListOfQuotedItems) {
  const unzip::Filespec items("filelist.txt \"my file.dat\"  unicows.dll", true);
  EXPECT_TRUE(items.matches("filelist.txt"));
  EXPECT_TRUE(items.matches("x/my file.dat"));
  EXPECT_TRUE(items.matches("UNICOWS.DLL"));
  // Neither word of the quoted item matches alone, so the quotes kept it as a single item.
  EXPECT_FALSE(items.matches("my"));
  EXPECT_FALSE(items.matches("file.dat"));
}

// One expectation for buildTargetPath. target is null for refusals, and the output is then never
// compared.
struct TargetCase {
  const char* name;
  bool noDirectoryNames;
  unzip::TargetResult result;
  const char* target;  // after "C:\dest\"
};

// The destination "C:/dest" comes out as "C:\dest\". With folders kept, any ".." part is refused,
// even one that stays inside ("a/../b") or has a trailing space. With noDirectoryNames, only the
// file name is left, so "../../evil.txt" passes. Absolute, UNC, drive-relative, stream and device
// names are refused, while names that only begin like a device ("console.txt", "com10") pass.
TEST(TargetPath, KeepsEveryTargetInsideTheDestination) {
  const TargetCase cases[] = {
      {"a.txt", false, unzip::kTargetOk, "a.txt"},
      {"Data/App/bin/a.dll", false, unzip::kTargetOk, "Data\\App\\bin\\a.dll"},
      {"Data/App/bin/a.dll", true, unzip::kTargetOk, "a.dll"},
      {"Data/App/", false, unzip::kTargetOk, "Data\\App\\"},
      {"Data/App/", true, unzip::kTargetOk, ""},
      {"a//b", false, unzip::kTargetOk, "a\\b"},
      {"dir\\win.txt", false, unzip::kTargetOk, "dir\\win.txt"},
      {"../../evil.txt", true, unzip::kTargetOk, "evil.txt"},
      {"..\\..\\evil.txt", true, unzip::kTargetOk, "evil.txt"},
      {"...txt", false, unzip::kTargetOk, "...txt"},
      {"", false, unzip::kTargetEmpty, nullptr},
      {"", true, unzip::kTargetEmpty, nullptr},
      {"../evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"a/../../evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"a\\..\\..\\evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"a/.. /evil.txt", false, unzip::kTargetUnsafe, nullptr},
      // "." parts name their folder (archives of a whole folder start with "./").
      {"a/./b", false, unzip::kTargetOk, "a\\b"},
      {"./a.txt", false, unzip::kTargetOk, "a.txt"},
      {".\\sub\\.\\a.txt", false, unzip::kTargetOk, "sub\\a.txt"},
      {"./", false, unzip::kTargetOk, ""},
      {"./sub/./", false, unzip::kTargetOk, "sub\\"},
      {".", false, unzip::kTargetUnsafe, nullptr},  // a file with no name of its own
      {"a/.", false, unzip::kTargetUnsafe, nullptr},
      {"a/.", true, unzip::kTargetUnsafe, nullptr},
      {"./../evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"a/../b", false, unzip::kTargetUnsafe, nullptr},
      {"/etc/evil", false, unzip::kTargetUnsafe, nullptr},
      {"\\evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"//server/share/evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"\\\\server\\share\\evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"C:/evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"C:evil.txt", false, unzip::kTargetUnsafe, nullptr},
      {"C:evil.txt", true, unzip::kTargetUnsafe, nullptr},
      {"a.txt:stream", true, unzip::kTargetUnsafe, nullptr},
      {"dir/..", true, unzip::kTargetUnsafe, nullptr},
      {"con", false, unzip::kTargetUnsafe, nullptr},
      {"dir/NUL.txt", false, unzip::kTargetUnsafe, nullptr},
      {"dir/com1", true, unzip::kTargetUnsafe, nullptr},
      {"lpt9.log", true, unzip::kTargetUnsafe, nullptr},
      {"console.txt", true, unzip::kTargetOk, "console.txt"},
      {"com10", true, unzip::kTargetOk, "com10"},
  };
  for (const TargetCase& c : cases) {
    // The buffer is 260 bytes, and that limit is passed as sizeof out.
    char out[260];
    bool isDirectory = false;
    // isDirectory is filled in by the call but not checked by these cases.
    EXPECT_EQ(c.result, unzip::buildTargetPath("C:/dest", c.name, c.noDirectoryNames, out, sizeof out, &isDirectory))
        << c.name;
    // The path is compared only on success, since out holds nothing defined after a refusal.
    if (c.result == unzip::kTargetOk) {
      EXPECT_EQ(std::string("C:\\dest\\") + c.target, out) << c.name;
    }
  }
}

TEST(TargetPath, RefusesPathsLongerThanWindowsAllows) {
  char out[260];
  bool isDirectory = false;
  const std::string longName(252, 'x');  // "C:\dest\" + 252 = 260 characters
  // The destination already ends in a backslash. Only the result is checked here, not the path.
  EXPECT_EQ(unzip::kTargetOk, unzip::buildTargetPath("C:\\d\\", "x", false, out, sizeof out, &isDirectory));
  // With its terminating null, the 260-character path needs 261 bytes, one more than out holds, so
  // the name is refused rather than cut short.
  EXPECT_EQ(unzip::kTargetTooLong,
            unzip::buildTargetPath("C:\\dest", longName.c_str(), false, out, sizeof out, &isDirectory));
  // A UNC destination keeps its leading double backslash, and the member's slash becomes a
  // backslash.
  EXPECT_EQ(unzip::kTargetOk, unzip::buildTargetPath("\\\\server\\share", "a/b", false, out, sizeof out, &isDirectory));
  EXPECT_STREQ("\\\\server\\share\\a\\b", out);
}

// The cases show what counts as a plain 8.3 path. It has a base of one to eight characters and at
// most one dot, followed by one to three characters. Spaces and '+' are not allowed, and lowercase
// is accepted. Every folder part is held to the same rule, a trailing slash is allowed, and an
// empty name is not plain.
TEST(Names, PlainEightDotThree) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {
      {"README.TXT", true},   {"readme.txt", true},     {"A", true},
      {"ABCDEFGH.IJK", true}, {"ABCDEFGHI.TXT", false}, {"A.TEXT", false},
      {"A.B.C", false},       {"MY FILE.TXT", false},   {".PROFILE", false},
      {"A.", false},          {"DIR/FILE.TXT", true},   {"LONGDIRNAME/F.TXT", false},
      {"DIR/", true},         {"A+B.TXT", false},       {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.plain, unzip::isPlain83Path(c.name)) << c.name;
}

// storedNameToAnsi converts the name in place and returns its new length. With neither the flag
// nor Unix, the bytes are read as OEM 850, unless ansiNames keeps them as they are. With the flag,
// they are read as UTF-8, and anything outside 1252 becomes '?'. When the name was made on Unix,
// it is taken as UTF-8 only if it decodes as UTF-8, and otherwise as OEM.
TEST(Names, StoredNamesBecomeAnsi) {
  struct Case {
    const char* stored;
    bool utf8Flag, madeOnUnix, ansiNames;
    const char* ansi;
  } cases[] = {
      {"caf\x82.txt", false, false, false, "caf\xe9.txt"},  // OEM 850: e acute is 0x82
      {"caf\xe9.txt", false, false, true, "caf\xe9.txt"},
      // e acute, euro, a CJK character, a bad byte
      {"caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad \xff.txt", true, false, false, "caf\xe9 \x80 ? ?.txt"},
      {"caf\xc3\xa9.txt", false, true, false, "caf\xe9.txt"},  // Unix zip tools store UTF-8 bytes
      {"caf\x82.txt", false, true, false, "caf\xe9.txt"},      // not UTF-8: OEM after all
  };
  for (const Case& c : cases) {
    // The conversion writes into the buffer, so each stored literal is copied into a writable
    // array first. None of the results is longer than its input.
    char name[64];
    strcpy(name, c.stored);
    const size_t length = unzip::storedNameToAnsi(name, c.utf8Flag, c.madeOnUnix, c.ansiNames);
    EXPECT_STREQ(c.ansi, name) << c.stored;
    EXPECT_EQ(strlen(name), length) << c.stored;
  }
}

// A flagged name is decoded strictly: no ill-formed sequence may hide a "/" or a "."
// or end the name early. Each gives one "?" for its longest valid beginning.
TEST(Names, IllFormedUtf8BecomesQuestionMarks) {
  // Each ill-formed sequence is checked against the expected count of '?'. For example, the
  // overlong three-byte "/" gives three, one for each byte.
  struct Case {
    const char* stored;
    const char* ansi;
  } cases[] = {
      {"evil.exe\xE0\x80\x80.txt", "evil.exe???.txt"},  // overlong U+0000
      {"a\xE0\x80\xAF" "b", "a???b"},                 // overlong "/"
      {"a\xC0\xAF" "b", "a??b"},                       // overlong "/", two bytes
      {"a\xC1\xAE" "b", "a??b"},                       // overlong "."
      {"a\xF0\x80\x80\xAF" "b", "a????b"},           // overlong "/", four bytes
      {"\xED\xA0\x80.txt", "???.txt"},                // a surrogate
      {"\xF4\x90\x80\x80.txt", "????.txt"},          // past U+10FFFF
      {"\xF5\x80\x80\x80.txt", "????.txt"},
      {"\x80\xBF.txt", "??.txt"},                      // lone continuation bytes
      {"\xFE\xFF.txt", "??.txt"},
      {"x\xE2\x82", "x?"},                             // cut short at the end
      {"x\xE2\x82.txt", "x?.txt"},
      {"x\xF0\x9F\x98.txt", "x?.txt"},
      {"\xF0\x9F\x98\x80.txt", "?.txt"},             // valid, but not in 1252
      {"\xF4\x8F\xBF\xBF", "?"},                     // U+10FFFF, the last one
      {"\xEF\xBF\xBF", "?"},
      {"\xE2\x82\xAC\xC2\x81\xC3\xBF", "\x80\x81\xff"},  // euro, a C1 byte 1252 keeps, y diaeresis
  };
  for (const Case& c : cases) {
    char name[64];
    strcpy(name, c.stored);
    // The flag is set and Unix and ansiNames are clear, so the name is decoded strictly as UTF-8.
    const size_t length = unzip::storedNameToAnsi(name, true, false, false);
    EXPECT_STREQ(c.ansi, name) << c.stored;
    // The returned length must match the expected text, so each '?' counts as exactly one byte.
    EXPECT_EQ(strlen(c.ansi), length) << c.stored;
  }
  // Made on Unix without the flag, only valid UTF-8 is taken for UTF-8.
  char unflagged[] = "caf\xC3\xA9\xE0\x80\x80";
  // Here ansiNames is set and the name is not valid UTF-8 as a whole. So it is not taken as UTF-8,
  // and even the valid two-byte e acute is left as its two stored bytes.
  unzip::storedNameToAnsi(unflagged, false, true, true);
  EXPECT_STREQ("caf\xC3\xA9\xE0\x80\x80", unflagged);
}

}  // namespace
