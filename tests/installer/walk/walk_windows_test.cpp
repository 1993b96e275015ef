// The walk with its Windows ports under Wine: a read-only target replaced, a target
// another program holds open, a program started and waited for.
#include <windows.h>

#include <gtest/gtest.h>

#include "installer/win32/walk_ports_win32.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"
#include "tests/installer/walk/walk_fixture.h"

namespace installer {
namespace walk_test {
namespace {

using builder::build_test::exists;
using veld_test::readFile;
using veld_test::writeFile;

// Keeps nothing, as a file without resources would.
int noResources(const char*, unsigned) { return 1; }

// Runs the walk with the Win32 boxes, program runner and resource filter in place of the fixture's
// fakes. Progress stays the recording one.
class WindowsWalkTest : public WalkFixture {
 protected:
  // The selection is Main, Libraries, Tools in the fixture's order, with Main fixed. The resource
  // filter is noResources for every file, and the fifth port is null.
  int walkWithWindowsPorts() {
    InstallRequest request;
    request.choice.language = 1;
    request.choice.system = SystemCode{256, true};
    request.choice.installDirectory = installDirectory;
    request.choice.programFiles = scratch.path("Program Files");
    request.selection = {kFixed, kSelected, kSelected};
    WindowBoxes windowBoxes(nullptr);
    ChildProcessRunner children;
    FunctionLanguageFilter resources(noResources);
    WalkPorts ports = {&progress, &windowBoxes, &children, &resources, nullptr};
    return InstallWalk(*plan, request, state, ports).run(&queues);
  }
  // Program Files and the install folder come first, and doc is made so a test can put readme.txt
  // there before the walk.
  void makeInstallFolder() {
    platform::directoryCreate(scratch.path("Program Files").c_str());
    platform::directoryCreate(installDirectory.c_str());
    platform::directoryCreate(installed("doc").c_str());
  }
};

// app.exe must be older than the packaged time and read-only, so the walk has to replace a
// protected, older file. The test also checks a Libraries file and that data.zip is gone from the
// work folder afterwards.
TEST_F(WindowsWalkTest, ReadOnlyTargetIsReplaced) {
  makeInstallFolder();
  ASSERT_TRUE(writeFile(installed("app.exe"), "an older application"));
  HANDLE file = CreateFileA(installed("app.exe").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  const FILETIME old = {0, 0x01c00000};  // long before the packaged time
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
  CloseHandle(file);
  // The read-only attribute comes only after the time is set, because opening the file with
  // GENERIC_WRITE would fail once it is read-only.
  ASSERT_TRUE(SetFileAttributesA(installed("app.exe").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(kWalkDone, walkWithWindowsPorts()) << state.errorMessage;
  EXPECT_EQ("MZ the application", readFile(installed("app.exe")));
  EXPECT_EQ("x library in sub, longer", readFile(installed("lib\\sub\\x.dll")));
  EXPECT_FALSE(exists(state.workFile("data.zip")));
}

// The file is held with share mode 0, so the walk can open it neither to read nor to write.
TEST_F(WindowsWalkTest, TargetHeldOpenStopsTheRunWithItsText) {
  makeInstallFolder();
  const std::string readme = installed("doc\\readme.txt");
  ASSERT_TRUE(writeFile(readme, "in use"));
  HANDLE held = CreateFileA(readme.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  int code = walkWithWindowsPorts();
  // The handle is closed before the checks, because the exclusive open would also block readFile.
  CloseHandle(held);
  EXPECT_EQ(kWalkCannotExtract, code);
  const std::string start = platform::formatText(texts::installerText(kInstallerTextCannotUnzip),
                                                 state.workFile("data.zip"), readme, 0);
  // The expected text is formatted with 0 as its last value and its last two characters are left
  // out, so only the start of the run's message must match.
  EXPECT_EQ(start.substr(0, start.size() - 2), state.errorMessage.substr(0, start.size() - 2));
  EXPECT_EQ("in use", readFile(readme));
  // A stopped run still removes its work archive and its work folder.
  EXPECT_FALSE(exists(state.workFile("data.zip")));
  EXPECT_FALSE(exists(state.workFolder));
}

// The marker is read right after runAndWait returns, so finding "done" shows the runner waited for
// cmd.exe to finish. A program that cannot be started must return instead of waiting.
TEST_F(WindowsWalkTest, ProgramIsWaitedFor) {
  char system[MAX_PATH];
  ASSERT_NE(0u, GetSystemDirectoryA(system, sizeof system));
  const std::string marker = scratch.path("marker.txt");
  ChildProcessRunner children;
  children.runAndWait(std::string(system) + "\\cmd.exe", "cmd.exe /c echo done> \"" + marker + "\"");
  EXPECT_EQ(0u, readFile(marker).find("done"));
  children.runAndWait(scratch.path("missing.exe"), "missing.exe");  // not started: nothing to wait for
}

}  // namespace
}  // namespace walk_test
}  // namespace installer
