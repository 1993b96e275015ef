// veldsetup.exe under Wine, driven from outside: the relaunch from the temporary
// folder, the three package sources, each failure's stop box, and Cancel suspending the
// worker. Message boxes are found by their text control (id 0xFFFF) and answered with
// their buttons.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "package/package_format.h"
#include "platform/text_format.h"
#include "installer_windows.h"
#include "programs_support.h"
#include "resource.h"
#include "tests/installer/stored_zip.h"
#include "strings/installer_texts.h"

namespace programs_test {
namespace {

const std::string kVeldsetup = windowsPath(VELD_VELDSETUP_EXE);

const char* text(int id) { return texts::installerText(id); }

// How many threads of the process are suspended now (each asked by suspending it
// once more and reading the count it had).
int suspendedThreads(DWORD process) {
  int suspended = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process) continue;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (thread == nullptr) continue;
    DWORD before = SuspendThread(thread);
    ResumeThread(thread);
    if (before != static_cast<DWORD>(-1) && before > 0) ++suspended;
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return suspended;
}

std::string stopText(int textId, const std::string& argument, int code) {
  return platform::formatText(text(textId), argument) + platform::formatText("- %d", code);
}

std::string shippedImage() {
  std::string image;
  EXPECT_TRUE(readFile(kVeldsetup, &image));
  return image;
}

// The installer image filled up to the size of one that carries a package: it runs in place.
std::string largeImage() {
  std::string image = shippedImage();
  image.resize(370000, '\0');
  return image;
}

// The installer image, filled up to the size of one that carries a package, then the
// given files, their directory and the trailer.
std::string singleExe(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string exe = largeImage();
  std::string records;
  for (const auto& f : files) {
    uint8_t record[64];
    package::writeDirectoryRecord(f.first.c_str(), exe.size(), f.second.size(), record);
    records.append(reinterpret_cast<char*>(record), sizeof record);
    exe += f.second;
  }
  uint32_t directoryOffset = exe.size();
  exe += records;
  uint8_t trailer[package::kTrailerSize];
  package::writeTrailer(directoryOffset, files.size(), trailer);
  exe.append(reinterpret_cast<char*>(trailer), sizeof trailer);
  return exe;
}

std::string headerFor(const std::string& filelist) {
  return "VELDSETUP,Demo,1.0,Vendor,<ProgramFiles>\\Demo," + std::to_string(filelist.size()) + ",0,0,0,00000000,\r\n";
}

class InstallerProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    DeleteFileA((temporaryFolder() + "veldsetup.exe").c_str());
  }
  // Runs the program in place and answers its one stop box; the box's text.
  std::string stopBoxOf(const std::string& image, DWORD* exitCode) {
    EXPECT_TRUE(writeFile(folder / "setup.exe", image));
    PROCESS_INFORMATION process;
    if (!start(folder / "setup.exe", "", &process)) return "(not started)";
    Box box = waitForBox(process.dwProcessId);
    answer(box, IDOK);
    EXPECT_TRUE(finishProgram(process, 10000, exitCode));
    return box.window ? box.text : "(no box)";
  }
  TempFolder folder;
};

TEST_F(InstallerProgram, ASmallImageRunsACopyFromTheTemporaryFolderWithItsCommandLine) {
  const std::string copy = temporaryFolder() + "veldsetup.exe";
  DeleteFileA(copy.c_str());
  ASSERT_TRUE(writeFile(folder / "setup.exe", shippedImage()));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(start(folder / "setup.exe", "/uninstall=5,C:\\Program Files\\Veld Demo", &process));
  DWORD exitCode = 1;
  ASSERT_TRUE(finishProgram(process, 10000, &exitCode));
  EXPECT_EQ(0u, exitCode);
  std::string copied;
  ASSERT_TRUE(readFile(copy, &copied));
  EXPECT_EQ(shippedImage(), copied);

  // The copy asks the uninstall question with the folder passed on, blanks and all.
  Box question = waitForBox(0, platform::formatText(text(kInstallerTextReallyUninstall),
                                                    "C:\\Program Files\\Veld Demo"));
  ASSERT_NE(nullptr, question.window);
  EXPECT_NE(process.dwProcessId, question.process);
  answer(question, IDNO);
  // No package appended and no web download: the run stops at the connection.
  Box stop = waitForBox(question.process, std::string(text(kInstallerTextInternetInit)) + "- -1");
  EXPECT_NE(nullptr, stop.window);
  answer(stop, IDOK);
  // The copy ends; the next test writes over it.
  HANDLE copyProcess = OpenProcess(SYNCHRONIZE, FALSE, question.process);
  if (copyProcess != nullptr) {
    WaitForSingleObject(copyProcess, 10000);
    CloseHandle(copyProcess);
  }
}

TEST_F(InstallerProgram, RunsInPlaceWhenItIsTheCopyOrCarriesAPackage) {
  const std::string copyUpper = temporaryFolder() + "VELDSETUP.EXE";
  struct Case {
    const char* name;
    std::string path;
    std::string image;
  } cases[] = {
      {"the copy, named in other letters", copyUpper, shippedImage()},
      {"an image of 370000 bytes", folder / "large.exe", largeImage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeFile(c.path, c.image));
    PROCESS_INFORMATION process;
    ASSERT_TRUE(start(c.path, "/uninstall=1,C:\\X", &process));
    Box question = waitForBox(process.dwProcessId, platform::formatText(text(kInstallerTextReallyUninstall), "C:\\X"));
    EXPECT_NE(nullptr, question.window) << "the question did not come from the program started";
    answer(question, IDNO);
    answer(waitForBox(process.dwProcessId, std::string(text(kInstallerTextInternetInit)) + "- -1"), IDOK);
    DWORD exitCode = 0;
    EXPECT_TRUE(finishProgram(process, 10000, &exitCode));
    EXPECT_EQ(static_cast<DWORD>(-1), exitCode);
  }
}

TEST_F(InstallerProgram, UninstallWithoutAFolderClosesAtOnce) {
  ASSERT_TRUE(writeFile(folder / "setup.exe", largeImage()));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(start(folder / "setup.exe", "/uninstall=5", &process));
  DWORD exitCode = 1;
  EXPECT_TRUE(finishProgram(process, 10000, &exitCode));
  EXPECT_EQ(0u, exitCode);
}

TEST_F(InstallerProgram, ShowsEachFailureWithItsTextAndCode) {
  // (A library without the entry points is a case for the native tests: Wine answers
  // for any file named unicows.dll with a library of its own.)
  const std::string notALibrary = "MZ but nothing more";
  const std::string noLibrary = installer_test::storedZip({{"filelist.txt", "#0,Main,3,-1,0\r\n"},
                                                           {"unicows.dll", notALibrary}});
  const std::string library = temporaryFolder() + "veldsetup\\unicows.dll";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string expected;
    int code;
  } cases[] = {
      {"no instinfo.txt", {{"filelist.zip", "x"}}, stopText(kInstallerTextCannotOpen, "instinfo.txt", -2), -2},
      {"not our header", {{"instinfo.txt", "SETUP,Demo\r\n"}},
       stopText(kInstallerTextFilesCorrupted, "instinfo.txt", -3), -3},
      {"no company", {{"instinfo.txt", "VELDSETUP,Demo,1.0\r\n"}},
       stopText(kInstallerTextFilesCorrupted, "instinfo.txt", -6), -6},
      {"filelist.zip of another size", {{"filelist.zip", "x"}, {"instinfo.txt", headerFor("xx")}},
       stopText(kInstallerTextSizeError, "filelist.zip", -8), -8},
      {"a library that does not load", {{"filelist.zip", noLibrary}, {"instinfo.txt", headerFor(noLibrary)}},
       stopText(kInstallerTextCannotLoad, library, -111), -111},
  };
  DeleteFileA(library.c_str());
  RemoveDirectoryA((temporaryFolder() + "veldsetup").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD exitCode = 0;
    std::string box = stopBoxOf(singleExe(c.files), &exitCode);
    // The library's failures add the system's text and its code: " - text- 193".
    EXPECT_EQ(c.expected, box.substr(0, c.expected.size()));
    if (c.code > -100) {
      EXPECT_EQ(c.expected, box);
    }
    if (c.code <= -100) {
      EXPECT_NE(std::string::npos, box.find(" - ", c.expected.size())) << box;
    }
    EXPECT_EQ(static_cast<DWORD>(c.code), exitCode);
    EXPECT_FALSE(fileExists(temporaryFolder() + "veldsetup")) << "work folder left behind";
  }
  // Not an archive: the engine's code follows the path in the message.
  DWORD exitCode = 0;
  std::string box = stopBoxOf(singleExe({{"filelist.zip", "garbage"}, {"instinfo.txt", headerFor("garbage")}}),
                              &exitCode);
  std::string archive = temporaryFolder() + "veldsetup\\filellist.zip";
  EXPECT_EQ(0u, box.find(platform::formatText(text(kInstallerTextCannotUnzip), archive, "", 0).substr(0, 30))) << box;
  EXPECT_EQ(static_cast<DWORD>(-11), exitCode);
  EXPECT_FALSE(fileExists(temporaryFolder() + "veldsetup")) << "work folder left behind";
}

// Cancel suspends the worker (here waiting in the uninstall question) while it asks;
// No lets it go on, Yes ends the run.
TEST_F(InstallerProgram, CancelSuspendsTheWorkerWhileItAsks) {
  ASSERT_TRUE(writeFile(folder / "setup.exe", largeImage()));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(start(folder / "setup.exe", "/uninstall=5,C:\\X", &process));
  DWORD id = process.dwProcessId;
  Box question = waitForBox(id, platform::formatText(text(kInstallerTextReallyUninstall), "C:\\X"));
  ASSERT_NE(nullptr, question.window);
  HWND window = waitForDialog(id, IDC_BAR_TOTAL);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(0, suspendedThreads(id));

  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  Box cancel = waitForBox(id, text(kInstallerTextReallyCancel));
  ASSERT_NE(nullptr, cancel.window);
  EXPECT_EQ(1, suspendedThreads(id));
  answer(cancel, IDNO);
  for (int tries = 0; tries < 100 && IsWindow(cancel.window); ++tries) Sleep(50);
  for (int tries = 0; tries < 100 && suspendedThreads(id) != 0; ++tries) Sleep(50);
  EXPECT_EQ(0, suspendedThreads(id));

  PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  answer(waitForBox(id, text(kInstallerTextReallyCancel)), IDYES);
  DWORD exitCode = 1;
  EXPECT_TRUE(finishProgram(process, 10000, &exitCode));
  EXPECT_EQ(0u, exitCode);
}

}  // namespace
}  // namespace programs_test
