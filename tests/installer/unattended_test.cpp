// The switches of an unattended install and the exit codes a run ends with.
#include <gtest/gtest.h>

#include <string>

#include "installer/core/command_line.h"
#include "installer/core/unattended.h"

namespace installer {
namespace {

// Each case gives a command line and what reading it should give: whether it is valid, the options
// it sets, and the leftover text. The leftover text is the rest when the line is valid and the
// refused switch when it is not. Names match whatever their letter case, and either a whole switch
// or just its value may be quoted. /uninstall is left in the rest for the other parser.
TEST(Switches, AreReadBeforeTheRestOfTheCommandLine) {
  struct Case {
    const char* text;
    bool valid, silent, passive;
    const char* directory;
    uint32_t language;
    const char* log;
    const char* rest;
  } cases[] = {
      {"", true, false, false, "", 0, "", ""},
      {"/uninstall=5,C:\\A", true, false, false, "", 0, "", "/uninstall=5,C:\\A"},
      {"/SILENT", true, true, false, "", 0, "", ""},
      {" /silent /uninstall=5,C:\\Program Files\\A", true, true, false, "", 0, "", "/uninstall=5,C:\\Program Files\\A"},
      {"/passive /lang=5", true, false, true, "", 5, "", ""},
      {"/silent /dir=\"C:\\Program Files\\Demo\" /log=C:\\t\\l.txt", true, true, false,
       "C:\\Program Files\\Demo", 0, "C:\\t\\l.txt", ""},
      {"\"/dir=C:\\Program Files\\Demo\" /silent", true, true, false, "C:\\Program Files\\Demo", 0, "", ""},
      {"/Dir=D:\\x /Log=\"D:\\my logs\\l.txt\"", true, false, false, "D:\\x", 0, "D:\\my logs\\l.txt", ""},
      // refused: unknown, value missing, a language that is not a number
      {"/quiet", false, false, false, "", 0, "", "/quiet"},
      {"/silent /dir=", false, true, false, "", 0, "", "/dir="},
      {"/lang=fr", false, false, false, "", 0, "", "/lang=fr"},
      {"/lang=0", false, false, false, "", 0, "", "/lang=0"},
      {"/silentx", false, false, false, "", 0, "", "/silentx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SwitchReading reading = readSwitches(c.text);
    EXPECT_EQ(c.valid, reading.valid);
    EXPECT_EQ(c.silent, reading.options.silent);
    EXPECT_EQ(c.passive, reading.options.passive);
    EXPECT_EQ(c.directory, reading.options.directory);
    // For refused lines the language is not compared, so the 0 given in those cases sets no
    // expectation.
    if (c.valid) {
      EXPECT_EQ(c.language, reading.options.language);
    }
    EXPECT_EQ(c.log, reading.options.logFile);
    // The case "/silent /dir=" is refused but still expects silent to be set: switches read before
    // the refused one keep their effect.
    EXPECT_EQ(std::string(c.rest), c.valid ? std::string(reading.rest) : reading.refused);
  }
}

// Two spaces between switches are accepted. In the form left over, the language comes before the
// first comma, and the folder is everything after it, including further commas and spaces.
TEST(Switches, LeaveTheUninstallFormToItsReader) {
  const SwitchReading reading = readSwitches("/silent  /uninstall=46,D:\\a,b c");
  const CommandLine line = parseCommandLine(reading.rest);
  EXPECT_TRUE(line.uninstall);
  EXPECT_EQ(46u, line.previousLanguage);
  EXPECT_EQ("D:\\a,b c", line.existingFolder);
}

// Each case maps a run's result, the system error and the restart flag to an exit code. Success
// gives 0, or 3010 when a restart is needed. Some results pass the system error through, so -21
// gives 32 as is, but with 39 it gives 112. Different damaged-input results all give 1620, and
// results with no better fit, such as -15 and -2100, give 1603.
TEST(ExitCodes, UseWindowsCodesWhereOneFits) {
  struct Case {
    int result;
    uint32_t systemError;
    bool restart;
    uint32_t exit;
  } cases[] = {
      {1, 0, false, 0},
      {1, 0, true, 3010},
      {-14, 0, false, 1602},
      {kRunAlreadyRunning, 0, false, 1618},
      {kRunRefusedFolder, 0, false, 87},
      {-17, 112, false, 112},  // a write to a full disk
      {-21, 39, false, 112},
      {-21, 32, false, 32},    // a file held open
      {-16, 5, false, 5},
      {-3, 0, false, 1620},    // a damaged header
      {-20, 0, false, 1620},   // an entry missing from its archive
      {-111, 126, false, 1620},
      {-1, 12029, false, 1603},  // no connection
      {-15, 0, false, 1603},
      {-2100, 0, false, 1603},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(c.exit, exitCodeFor(c.result, c.systemError, c.restart));
  }
}

}  // namespace
}  // namespace installer
