// The launcher (setup.exe) starts the veldsetup.exe in its own folder and ends with 0.
#include <gtest/gtest.h>

#include "programs_support.h"

namespace programs_test {
namespace {

const std::string kLauncher = windowsPath(VELD_LAUNCHER_EXE);
const std::string kFakeInstaller = windowsPath(VELD_FAKE_VELDSETUP_EXE);

TEST(Launcher, StartsTheVeldsetupBesideItWithoutArguments) {
  TempFolder folder;
  ASSERT_TRUE(CopyFileA(kLauncher.c_str(), (folder / "setup.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(kFakeInstaller.c_str(), (folder / "veldsetup.exe").c_str(), FALSE));

  DWORD exitCode = 1;
  ASSERT_TRUE(runProgram(folder / "setup.exe", 10000, &exitCode));
  EXPECT_EQ(0u, exitCode);
  ASSERT_TRUE(waitForFile(folder / "ran.txt", 5000)) << "veldsetup.exe was not started";
  Sleep(100);  // the marker file may still be open for writing
  std::string commandLine;
  ASSERT_TRUE(readFile(folder / "ran.txt", &commandLine));
  EXPECT_EQ("\"" + (folder / "veldsetup.exe") + "\"", commandLine);
}

TEST(Launcher, EndsSilentlyWithZeroWithoutAVeldsetupBesideIt) {
  TempFolder folder;
  ASSERT_TRUE(CopyFileA(kLauncher.c_str(), (folder / "setup.exe").c_str(), FALSE));

  DWORD exitCode = 1;
  // A message box would keep it running past the limit.
  ASSERT_TRUE(runProgram(folder / "setup.exe", 10000, &exitCode)) << "the launcher did not end";
  EXPECT_EQ(0u, exitCode);
}

TEST(Launcher, AFolderNameWithASpaceCannotMakeItStartAnotherProgram) {
  // Unquoted, "<folder>\my app\veldsetup.exe" would first be tried as "<folder>\my.exe".
  TempFolder folder;
  std::string app = folder / "my app";
  ASSERT_TRUE(CreateDirectoryA(app.c_str(), nullptr));
  ASSERT_TRUE(CopyFileA(kLauncher.c_str(), (app + "\\setup.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(kFakeInstaller.c_str(), (app + "\\veldsetup.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(kFakeInstaller.c_str(), (folder / "my.exe").c_str(), FALSE));

  DWORD exitCode = 1;
  ASSERT_TRUE(runProgram(app + "\\setup.exe", 10000, &exitCode));
  EXPECT_EQ(0u, exitCode);
  EXPECT_TRUE(waitForFile(app + "\\ran.txt", 5000)) << "veldsetup.exe was not started";
  EXPECT_FALSE(fileExists(folder / "ran.txt")) << "my.exe was started instead";
}

}  // namespace
}  // namespace programs_test
