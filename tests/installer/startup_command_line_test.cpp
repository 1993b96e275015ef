// The command line and the relaunch rule of the installer's start-up.
#include <gtest/gtest.h>

#include "installer/core/command_line.h"
#include "installer/core/startup_relaunch.h"

namespace installer {
namespace {

TEST(CommandLine, ReadsTheUninstallForm) {
  struct Case {
    const char* text;
    bool uninstall, closeAtOnce;
    uint32_t language;
    const char* folder;
  } cases[] = {
      {"", false, false, 0, ""},
      {"/silent", false, false, 0, ""},
      {"/uninstall=5,C:\\Program Files\\X", true, false, 5, "C:\\Program Files\\X"},
      {" /UNINSTALL=46,D:\\a,b c", true, false, 46, "D:\\a,b c"},  // only the first comma splits
      {"/Uninstall=12", true, true, 12, ""},
      {"/uninstall=", true, true, 0, ""},
      {"/uninstall=x,C:\\p", true, false, 0, "C:\\p"},
      {"/uninstal=5,C:\\p", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Leading blanks and the letters' case are ignored. The number before the first comma is the
    // previous language, or 0 if it is not a number, and the rest, commas and blanks kept, is the
    // folder. With no folder the run closes at once, and a misspelled switch is no uninstall.
    CommandLine line = parseCommandLine(c.text);
    EXPECT_EQ(c.uninstall, line.uninstall);
    EXPECT_EQ(c.closeAtOnce, line.closeAtOnce);
    EXPECT_EQ(c.language, line.previousLanguage);
    EXPECT_EQ(c.folder, line.existingFolder);
  }
}

TEST(Relaunch, CopiesASmallImageThatIsNotYetTheCopy) {
  // The copy's path is the temporary folder, given with its final backslash, plus veldsetup.exe.
  const std::string copy = relaunchPath("C:\\Users\\me\\Temp\\");
  EXPECT_EQ("C:\\Users\\me\\Temp\\veldsetup.exe", copy);
  struct Case {
    const char* module;
    bool sizeKnown;
    uint64_t size;
    bool relaunch;
  } cases[] = {
      {"D:\\web\\setup.exe", true, 90000, true},
      {"D:\\web\\setup.exe", true, kPackagedImageSize - 1, true},
      {"D:\\web\\setup.exe", true, kPackagedImageSize, false},  // carries its package
      {"D:\\web\\setup.exe", false, 0, true},                   // cannot be opened: copy
      {"C:\\Users\\me\\Temp\\veldsetup.exe", true, 90000, false},
      {"c:\\USERS\\ME\\temp\\VELDSETUP.EXE", true, 90000, false},
      {"c:\\USERS\\ME\\temp\\VELDSETUP.EXE", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    // Relaunch unless the module already is the copy, compared without regard to case, or its size
    // is known and at least kPackagedImageSize; an unknown size relaunches too.
    EXPECT_EQ(c.relaunch, shouldRelaunch(c.module, copy, c.sizeKnown, c.size));
  }
  // Quoted: "C:\Users\John Smith\..." must not start "C:\Users\John.exe".
  const std::string spaced = relaunchPath("C:\\Users\\John Smith\\Temp\\");
  // The path is quoted in both cases; an empty argument string adds nothing after it, not even a
  // blank.
  EXPECT_EQ("\"" + spaced + "\"", relaunchCommand(spaced, ""));
  EXPECT_EQ("\"" + copy + "\" /uninstall=5,C:\\a b", relaunchCommand(copy, "/uninstall=5,C:\\a b"));
}

}  // namespace
}  // namespace installer
