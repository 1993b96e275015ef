// The demo's installers under Wine reach the options dialog: the single-exe and the web
// installation, whose Package the loopback server serves, and the uninstall form over an
// installation folder. The rows, the disk space and the request that Install hands on
// are read from the real program, which writes the request into the file
// VELDSETUP_REQUEST_FILE names. Each installation goes into a folder of its own typed
// into the dialog, and ends with the box that says it is done.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "installer_windows.h"
#include "programs_support.h"
#include "platform/text_format.h"
#include "resource.h"
#include "strings/installer_texts.h"
#include "tests/web/web_server.h"

namespace programs_test {

// gtest prints a row through this (found beside Row).
void PrintTo(const Row& row, std::ostream* out) {
  *out << "{" << row.name << " | " << row.size << " | " << row.state << " | " << row.image << "}";
}

namespace {

const std::string kVeldbuild = windowsPath(VELD_VELDBUILD_EXE);
const std::string kVeldsetup = windowsPath(VELD_VELDSETUP_EXE);
const std::string kUnicows = windowsPath(VELD_UNICOWS_DLL);
const std::string kDemo = windowsPath(VELD_DEMO_DIR);
constexpr DWORD kRunDone = 1;
constexpr int kSelectedImage = 0, kNotSelectedImage = 1, kFixedImage = 2;

const char* text(int id) { return texts::installerText(id); }
std::string diskSpace(const char* size) { return platform::formatText(text(kInstallerTextDiskSpace), size); }

std::string replaced(std::string in, const std::string& from, const std::string& to) {
  size_t at = in.find(from);
  if (at != std::string::npos) in.replace(at, from.size(), to);
  return in;
}

// The demo as the tests build it: its samples with a file of 1.5 MB more, its web
// installation pointed at the loopback server's /files/ folder.
struct DemoBuild {
  std::string singleExe, webSetup;
};

bool buildDemo(const TempFolder& bin, DemoBuild* built) {
  web_test::ServerPorts ports;
  if (!web_test::readPorts(&ports)) return false;
  for (const char* name : {"veldbuild.exe", "setup.exe", "unicows.dll"}) {
    const std::string& from = name[0] == 'v' ? kVeldbuild : name[0] == 's' ? kVeldsetup : kUnicows;
    if (!CopyFileA(from.c_str(), (bin / name).c_str(), FALSE)) return false;
  }
  std::string project;
  if (!readFile(kDemo + "\\demo.isf", &project) ||
      !writeFile(kDemo + "\\files\\samples\\big.txt", std::string(1572864, 'x')))
    return false;
  project = replaced(project, "\"downloads.example.com\"", "\"127.0.0.1:" + std::to_string(ports.http) + "\"");
  project = replaced(project, "\"/veld-demo/\"", "\"/files/\"");
  const std::string isf = kDemo + "\\loopback.isf";
  if (!writeFile(isf, project)) return false;
  PROCESS_INFORMATION build;
  DWORD exitCode = 1;
  if (!start(bin / "veldbuild.exe", "build \"" + isf + "\"", &build) || !finishProgram(build, 120000, &exitCode) ||
      exitCode != 0)
    return false;
  built->singleExe = kDemo + "\\output\\VeldDemoSetup.exe";
  built->webSetup = kDemo + "\\output\\web\\setup.exe";
  return copyTree(kDemo + "\\output\\web", web_test::serverFolder() + "\\files");
}

std::string specialFolder(int id) {
  char folder[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, folder, id, FALSE);
  return folder;
}
std::string programFilesFolder() { return specialFolder(CSIDL_PROGRAM_FILES); }

// What an installation of the demo leaves outside its folder: its uninstall entry and
// its three shortcuts with their folders.
void removeDemoTraces() {
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veld Demo1.0");
  const std::string menu = specialFolder(CSIDL_PROGRAMS) + "\\Veld";
  DeleteFileA((menu + "\\Veld Demo.lnk").c_str());
  DeleteFileA((menu + "\\Demo\\Read me.lnk").c_str());
  RemoveDirectoryA((menu + "\\Demo").c_str());
  RemoveDirectoryA(menu.c_str());
  DeleteFileA((specialFolder(CSIDL_DESKTOPDIRECTORY) + "\\Veld Demo.lnk").c_str());
}

class DemoInstallers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bin_ = new TempFolder;
    built_ = new DemoBuild;
    ready_ = buildDemo(*bin_, built_);
  }
  static void TearDownTestSuite() {
    delete built_;
    delete bin_;
  }
  void SetUp() override {
    ASSERT_TRUE(ready_) << "the demo was not built, or the loopback server is not there";
    SetEnvironmentVariableA("VELDSETUP_REQUEST_FILE", requestFile().c_str());
    DeleteFileA(requestFile().c_str());
  }
  void TearDown() override {
    if (process_.hProcess != nullptr) {
      DWORD exitCode = 0;
      finishProgram(process_, 100, &exitCode);  // still running after a failure: ended
    }
    DeleteFileA(copy().c_str());
    SetEnvironmentVariableA("VELDSETUP_REQUEST_FILE", nullptr);
    removeDemoTraces();
  }

  static std::string copy() { return temporaryFolder() + "veldsetup.exe"; }
  std::string requestFile() const { return folder_ / "request.txt"; }

  // Runs the installer from the temporary folder, where it runs in place, and waits
  // for its options dialog with both passes done.
  HWND startAndWaitForOptions(const std::string& installer, const std::string& arguments = "") {
    EXPECT_TRUE(CopyFileA(installer.c_str(), copy().c_str(), FALSE));
    if (!start(copy(), arguments, &process_)) return nullptr;
    if (!arguments.empty()) answer(waitForBox(process_.dwProcessId), IDYES);  // the uninstall question
    HWND options = waitForDialog(process_.dwProcessId, IDC_OPTIONS_FEATURES, 30000);
    if (options != nullptr) waitForOptionsScan(options);
    return options;
  }

  // Types the installation folder into the dialog and waits for the passes over it.
  static void typeDirectory(HWND options, const std::string& directory) {
    SetDlgItemTextA(options, IDC_OPTIONS_DIRECTORY, directory.c_str());
    waitForOptionsScan(options);
  }

  // Answers the box that ends an installation and gives the run's exit code.
  DWORD finishInstallation() {
    Box done = waitForBox(process_.dwProcessId, text(kInstallerTextInstallationDone), 30000);
    EXPECT_NE(nullptr, done.window);
    answer(done, IDOK);
    return finish();
  }

  DWORD finish() {
    DWORD exitCode = 0;
    EXPECT_TRUE(finishProgram(process_, 15000, &exitCode));
    process_ = PROCESS_INFORMATION{};
    return exitCode;
  }

  // The demo's Features as a fresh machine shows them.
  static std::vector<Row> freshRows() {
    const std::string notInstalled = text(kInstallerTextNotInstalled);
    return {{"Program", "0 K", notInstalled, kFixedImage},
            {"          Documentation", "0 K", notInstalled, kSelectedImage},
            {"Samples", "1.5 M", notInstalled, kNotSelectedImage}};
  }

  static TempFolder* bin_;
  static DemoBuild* built_;
  static bool ready_;
  TempFolder folder_;
  PROCESS_INFORMATION process_ = {};
};

TempFolder* DemoInstallers::bin_ = nullptr;
DemoBuild* DemoInstallers::built_ = nullptr;
bool DemoInstallers::ready_ = false;

TEST_F(DemoInstallers, TheSingleExeShowsTheDemosFeaturesAndInstallHandsOnTheChoice) {
  const std::string work = temporaryFolder() + "veldsetup";
  DeleteFileA((work + "\\unicows.dll").c_str());
  HWND options = startAndWaitForOptions(built_->singleExe);
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(freshRows(), rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)));
  // Program and Documentation: 67 + 16 + 23 bytes.
  EXPECT_EQ(diskSpace("0 K"), controlText(options, IDC_OPTIONS_DISK_SPACE));
  const std::string directory = programFilesFolder() + "\\Veld Demo";
  EXPECT_EQ(directory, controlText(options, IDC_OPTIONS_DIRECTORY));
  HWND progress = waitForDialog(process_.dwProcessId, IDC_BAR_TOTAL);
  ASSERT_NE(nullptr, progress);
  EXPECT_EQ(text(kInstallerTextWaitingChoice), controlText(progress, IDC_STATUS));
  // The acquisition left the library in the work folder and took the rest away.
  EXPECT_TRUE(fileExists(work + "\\unicows.dll"));
  EXPECT_FALSE(fileExists(work + "\\filelist.txt"));
  EXPECT_FALSE(fileExists(work + "\\filellist.zip"));

  const std::string target = folder_ / "Veld Demo";
  typeDirectory(options, target);
  EXPECT_EQ(freshRows(), rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)));
  PostMessageA(options, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(kRunDone, finishInstallation());
  std::string request;
  ASSERT_TRUE(readFile(requestFile(), &request));
  EXPECT_EQ("language=1\r\ndirectory=" + target + "\r\nselection=FSN\r\nuninstallAll=0\r\nupgradeWarning=0\r\n",
            request);
  EXPECT_TRUE(fileExists(target + "\\demo.txt"));
  EXPECT_TRUE(fileExists(target + "\\doc\\manual.txt"));
  EXPECT_FALSE(fileExists(target + "\\samples"));
}

// The Program's files (newer than packaged), an old manual, and the first sample.
const struct {
  const char* name;
  size_t size;
} kPreparedFiles[] = {{"demo.txt", 67}, {"readme.txt", 16}, {"doc\\manual.txt", 23}, {"samples\\more\\three.txt", 25}};

bool prepareFolder(const std::string& target) {
  for (const char* folder : {"", "\\doc", "\\samples", "\\samples\\more"})
    CreateDirectoryA((target + folder).c_str(), nullptr);
  for (const auto& f : kPreparedFiles)
    if (!writeFile(target + "\\" + f.name, std::string(f.size, 'x'))) return false;
  HANDLE manual = CreateFileA((target + "\\doc\\manual.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  SYSTEMTIME old = {2001, 1, 1, 1, 0, 0, 0, 0};
  FILETIME oldTime;
  SystemTimeToFileTime(&old, &oldTime);
  const bool set = SetFileTime(manual, nullptr, nullptr, &oldTime) != FALSE;
  CloseHandle(manual);
  return set;
}

// The default folder is prepared so: Samples starts selected. The same files in a
// folder typed in show the same rows with the selection the dialog opened with, and
// Install warns of the update.
TEST_F(DemoInstallers, APreparedFolderShowsUpToDateAndMustBeUpdated) {
  const std::string defaultFolder = programFilesFolder() + "\\Veld Demo";
  const std::string target = folder_ / "Veld Demo";
  ASSERT_TRUE(prepareFolder(defaultFolder));
  ASSERT_TRUE(prepareFolder(target));

  HWND options = startAndWaitForOptions(built_->singleExe);
  EXPECT_TRUE(options != nullptr);
  if (options != nullptr) {
    const std::vector<Row> prepared = {{"Program", "0 K", text(kInstallerTextUpToDate), kFixedImage},
                                       {"          Documentation", "0 K", text(kInstallerTextMustUpdate), kSelectedImage},
                                       {"Samples", "1.5 M", text(kInstallerTextNotInstalled), kSelectedImage}};
    HWND list = GetDlgItem(options, IDC_OPTIONS_FEATURES);
    EXPECT_EQ(prepared, rowsOf(list));
    // Only the samples still to come count: 1572864 + 11 + 11 bytes.
    EXPECT_EQ(diskSpace("1.5 M"), controlText(options, IDC_OPTIONS_DISK_SPACE));
    typeDirectory(options, target);
    // The selection was made when the dialog opened; the states are the new folder's.
    EXPECT_EQ(prepared, rowsOf(list));
    EXPECT_EQ(diskSpace("1.5 M"), controlText(options, IDC_OPTIONS_DISK_SPACE));
    PostMessageA(options, WM_COMMAND, IDOK, 0);
    Box warning = waitForBox(process_.dwProcessId, text(kInstallerTextUpgradeWarning));
    EXPECT_NE(nullptr, warning.window);
    answer(warning, IDOK);
    EXPECT_EQ(kRunDone, finishInstallation());
    std::string request;
    EXPECT_TRUE(readFile(requestFile(), &request));
    EXPECT_EQ("language=1\r\ndirectory=" + target + "\r\nselection=FSS\r\nuninstallAll=0\r\nupgradeWarning=1\r\n",
              request);
    // The old manual was replaced; the newer Program files were left as they were.
    std::string manual, program;
    EXPECT_TRUE(readFile(target + "\\doc\\manual.txt", &manual));
    EXPECT_NE(std::string(23, 'x'), manual);
    EXPECT_TRUE(readFile(target + "\\demo.txt", &program));
    EXPECT_EQ(std::string(67, 'x'), program);
  }
  for (const auto& f : kPreparedFiles) DeleteFileA((defaultFolder + "\\" + f.name).c_str());
  for (const char* folder : {"\\samples\\more", "\\samples", "\\doc", ""})
    RemoveDirectoryA((defaultFolder + folder).c_str());
}

TEST_F(DemoInstallers, TheWebInstallationDownloadsItsPackageAndCancelEndsTheRun) {
  HWND options = startAndWaitForOptions(built_->webSetup);
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(freshRows(), rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)));
  EXPECT_EQ(diskSpace("0 K"), controlText(options, IDC_OPTIONS_DISK_SPACE));

  PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
  Box question = waitForBox(process_.dwProcessId, text(kInstallerTextReallyCancel));
  ASSERT_NE(nullptr, question.window);
  answer(question, IDYES);
  Box stop = waitForBox(process_.dwProcessId, std::string(text(kInstallerTextAborted)) + "- -14");
  EXPECT_NE(nullptr, stop.window);
  answer(stop, IDOK);
  EXPECT_EQ(static_cast<DWORD>(-14), finish());
  EXPECT_FALSE(fileExists(requestFile()));
}

// An uninstall reads the Package from the installation folder and opens the dialog in
// its uninstall form, in the language of the installation; Uninstall asks for
// everything to go.
TEST_F(DemoInstallers, AnUninstallShowsTheUninstallFormAndAsksForEverythingToGo) {
  const std::string installed = folder_ / "Veld Demo";
  ASSERT_TRUE(CreateDirectoryA(installed.c_str(), nullptr));
  const std::string web = kDemo + "\\output\\web\\";
  ASSERT_TRUE(CopyFileA((web + "instinfo.txt").c_str(), (installed + "\\instinfo.txt").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((web + "filelist.zip").c_str(), (installed + "\\filelist.zip").c_str(), FALSE));
  ASSERT_TRUE(writeFile(installed + "\\demo.txt", std::string(67, 'x')));

  HWND options = startAndWaitForOptions(built_->webSetup, "/uninstall=5," + installed);
  ASSERT_NE(nullptr, options);
  const std::string notInstalled = text(kInstallerTextNotInstalled);
  EXPECT_EQ((std::vector<Row>{{"Program", "0 K", notInstalled, kSelectedImage},
                              {"          Documentation", "0 K", notInstalled, kNotSelectedImage},
                              {"Samples", "1.5 M", notInstalled, kNotSelectedImage}}),
            rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)));
  EXPECT_EQ(installed, controlText(options, IDC_OPTIONS_DIRECTORY));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(options, IDOK)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(options, IDC_OPTIONS_UNINSTALL)));
  for (int id : {IDC_OPTIONS_FEATURES, IDC_OPTIONS_DIRECTORY, IDC_OPTIONS_BROWSE, IDC_OPTIONS_LANGUAGE})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(options, id))) << id;

  PostMessageA(options, WM_COMMAND, IDC_OPTIONS_UNINSTALL, 0);
  EXPECT_EQ(kRunDone, finishInstallation());
  std::string request;
  ASSERT_TRUE(readFile(requestFile(), &request));
  EXPECT_EQ("language=5\r\ndirectory=" + installed + "\r\nselection=NNN\r\nuninstallAll=1\r\nupgradeWarning=0\r\n",
            request);
  EXPECT_FALSE(fileExists(installed));
}

// Asks installer_screenshots.sh for a picture of the screen and waits until it is taken.
bool takePicture(const std::string& handshake, const char* name) {
  const std::string taken = handshake + "\\taken";
  DeleteFileA(taken.c_str());
  if (!writeFile(handshake + "\\want.partial", name) ||
      !MoveFileA((handshake + "\\want.partial").c_str(), (handshake + "\\want").c_str()))
    return false;
  return waitForFile(taken, 20000);
}

// The progress window and the options dialog of the single-exe, for a person to look
// at (in the language of the locale installer_screenshots.sh gives).
TEST_F(DemoInstallers, Screenshots) {
  const char* shots = getenv("VELD_INSTALLER_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "pictures are taken by installer_screenshots.sh";
  const std::string handshake = windowsPath((std::string("Z:") + shots).c_str());
  HWND options = startAndWaitForOptions(built_->singleExe);
  ASSERT_NE(nullptr, options);
  EXPECT_TRUE(takePicture(handshake, "options"));
  // The progress window waits behind the dialog: the dialog steps aside for its picture.
  ShowWindow(options, SW_HIDE);
  EXPECT_TRUE(takePicture(handshake, "progress"));
  ShowWindow(options, SW_SHOW);
  typeDirectory(options, folder_ / "Veld Demo");
  PostMessageA(options, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(kRunDone, finishInstallation());
}

}  // namespace
}  // namespace programs_test
