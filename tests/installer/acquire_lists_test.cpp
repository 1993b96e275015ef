// The header line of instinfo.txt as the run reads it, and the split of filelist.txt.
#include <gtest/gtest.h>

#include <string.h>

#include "installer/core/acquire_lists.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

// The sixth field, 3312, becomes filelistSize and the ninth, 6, becomes excludedLanguages; the two
// hex fields between them are not checked here.
TEST(RunHeader, TakesItsFieldsAndExpandsTheProgramFilesFolder) {
  RunState state;
  state.programFilesFolder = "C:\\Program Files";
  const char text[] = "VELDSETUP,Demo,1.0,Vendor,<ProgramFiles>\\Demo,3312,6e01c200,01c5f3b0,6,00000000,\r\n";
  ASSERT_EQ(0, readRunHeader(text, strlen(text), state));
  EXPECT_EQ("Demo", state.product);
  EXPECT_EQ("1.0", state.version);
  EXPECT_EQ("Vendor", state.company);
  EXPECT_EQ("C:\\Program Files\\Demo", state.installDirectory);
  EXPECT_EQ(3312u, state.filelistSize);
  EXPECT_EQ(6u, state.excludedLanguages);
}

// The directory follows the rule of the file list's paths: the placeholder as written,
// a backslash after it unless one follows, every "/" turned into "\".
TEST(RunHeader, ExpandsTheDirectoryAsTheFileListsPaths) {
  // The third case shows that the placeholder is matched with its case: a lower-case
  // "<programfiles>" is kept as it stands and nothing is expanded.
  const struct {
    const char* field;
    const char* directory;
  } cases[] = {
      {"<ProgramFiles>Demo", "C:\\Program Files\\Demo"},
      {"<ProgramFiles>/Veld/Demo", "C:\\Program Files\\Veld\\Demo"},
      {"<programfiles>\\Demo", "<programfiles>\\Demo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    RunState state;
    state.programFilesFolder = "C:\\Program Files";
    // The header stops right after the size field, which is enough for readRunHeader to accept it.
    const std::string text = std::string("VELDSETUP,Demo,1.0,Vendor,") + c.field + ",12\r\n";
    ASSERT_EQ(0, readRunHeader(text.data(), text.size(), state));
    EXPECT_EQ(c.directory, state.installDirectory);
  }
}

// Each code names the first field that is missing or wrong: -3 the tag (empty text, a longer tag
// or a lower-case one), -4 the product, -5 the version, -6 the company, -601 the directory
// (absent, or over-long once the 250-character folder is added to the expanded placeholder), and
// -7 the size.
TEST(RunHeader, RefusesAMissingOrWrongFieldWithItsCode) {
  const std::string longFolder(250, 'f');
  struct Case {
    std::string text;
    int code;
  } cases[] = {
      {"", -3},
      {"VELDSETUPX,Demo,1.0,Vendor,C:\\D,1\r\n", -3},
      {"veldsetup,Demo,1.0,Vendor,C:\\D,1\r\n", -3},
      {"VELDSETUP\r\n", -4},
      {"VELDSETUP,Demo\r\n", -5},
      {"VELDSETUP,Demo,1.0\r\n", -6},
      {"VELDSETUP,Demo,1.0,Vendor\r\n", -601},
      {"VELDSETUP,Demo,1.0,Vendor,<ProgramFiles>\\" + longFolder + ",1\r\n", -601},
      {"VELDSETUP,Demo,1.0,Vendor,C:\\D\r\n", -7},
      {"VELDSETUP,Demo,1.0,Vendor,C:\\D,12", 0},  // the rest keeps its defaults
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RunState state;
    state.programFilesFolder = "C:\\Program Files";
    EXPECT_EQ(c.code, readRunHeader(c.text.data(), c.text.size(), state));
    if (c.code != 0) {
      // Every refusal, whatever its code, leaves the same message naming instinfo.txt.
      EXPECT_EQ(platform::formatText(texts::installerText(kInstallerTextFilesCorrupted), "instinfo.txt"),
                state.errorMessage);
    } else {
      // The last case has no line end and stops after the size, so the fields that follow keep
      // their defaults and excludedLanguages stays 0.
      EXPECT_EQ(0u, state.excludedLanguages);
    }
  }
}

// Only the first character decides: '#' makes a feature line (even the bare "#\r\n"), '$' a file
// set line, and anything else a file line, including "x#y" and the empty "\r\n"; each line keeps
// its own ending, and a last line without one is kept too.
TEST(FileList, SortsLinesByTheirFirstCharacterKeepingLineEnds) {
  const std::string text =
      "#0,Main,3,-1,0\r\n"
      "0,0,0,<InstallDir>,app.exe,7168,5c2a4e00,01c5f3a1,,0,App,,,0,1,1,0,,0,,\r\n"
      "$0,0,6011,7d114200,01c5f3b0\r\n"
      "#\r\n"
      "$garbage,#\r\n"
      "x#y\n"
      "\r\n"
      "#1,Docs,2,0,0";
  RunState state;
  splitFileList(text.data(), text.size(), state);
  EXPECT_EQ((std::vector<std::string>{"#0,Main,3,-1,0\r\n", "#\r\n", "#1,Docs,2,0,0"}), state.featureLines);
  EXPECT_EQ((std::vector<std::string>{"$0,0,6011,7d114200,01c5f3b0\r\n", "$garbage,#\r\n"}), state.fileSetLines);
  EXPECT_EQ((std::vector<std::string>{
                "0,0,0,<InstallDir>,app.exe,7168,5c2a4e00,01c5f3a1,,0,App,,,0,1,1,0,,0,,\r\n", "x#y\n", "\r\n"}),
            state.fileLines);
}

}  // namespace
}  // namespace installer
