// The demo's installers under Wine reach the options dialog: the single-exe and the web
// installation, whose Package the loopback server serves, and the uninstall form over an
// installation folder. The rows, the disk space and the request that Install hands on
// are read from the real program, which writes the request into the file
// VELDSETUP_REQUEST_FILE names.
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
namespace {

const std::string kVeldbuild = windowsPath(VELD_VELDBUILD_EXE);
const std::string kVeldsetup = windowsPath(VELD_VELDSETUP_EXE);
const std::string kUnicows = windowsPath(VELD_UNICOWS_DLL);
const std::string kDemo = windowsPath(VELD_DEMO_DIR);
constexpr DWORD kAcquiredOnly = 2;  // the run's end while the install walk is not there
constexpr int kSelectedImage = 0, kNotSelectedImage = 1, kFixedImage = 2;

const char* text(int id) { return texts::installerText(id); }
std::string diskSpace(const char* size) { return platform::formatText(text(kInstallerTextDiskSpace), size); }

std::string replaced(std::string in, const std::string& from, const std::string& to) {
  size_t at = in.find(from);
  if (at != std::string::npos) in.replace(at, from.size(), to);
  return in;
}

bool copyFolderFiles(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      ok = CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(), FALSE) && ok;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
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
  return copyFolderFiles(kDemo + "\\output\\web", web_test::serverFolder() + "\\files");
}

// One row of the Feature list: its three columns and its mark.
struct Row {
  std::string name, size, state;
  int image;
  bool operator==(const Row& o) const {
    return name == o.name && size == o.size && state == o.state && image == o.image;
  }
};
void PrintTo(const Row& row, std::ostream* out) {
  *out << "{" << row.name << " | " << row.size << " | " << row.state << " | " << row.image << "}";
}

// The list view of another process, read through a block of memory in that process.
std::vector<Row> rowsOf(HWND list) {
  std::vector<Row> rows;
  DWORD id = 0;
  GetWindowThreadProcessId(list, &id);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
  if (process == nullptr) return rows;
  constexpr size_t kTextSize = 512;
  char* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kTextSize, MEM_COMMIT,
                                                   PAGE_READWRITE));
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; remote != nullptr && i < count; ++i) {
    Row row = {};
    std::string* cells[] = {&row.name, &row.size, &row.state};
    for (int column = 0; column < 3; ++column) {
      LVITEMA item = {};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = i;
      item.iSubItem = column;
      item.pszText = remote + sizeof(LVITEMA);
      item.cchTextMax = kTextSize;
      WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
      SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote));
      char cell[kTextSize] = "";
      ReadProcessMemory(process, remote, &item, sizeof item, nullptr);
      ReadProcessMemory(process, remote + sizeof(LVITEMA), cell, kTextSize, nullptr);
      cell[kTextSize - 1] = '\0';
      *cells[column] = cell;
      if (column == 0) row.image = item.iImage;
    }
    rows.push_back(row);
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return rows;
}

std::string controlText(HWND window, int id) {
  char content[1024] = "";
  GetDlgItemTextA(window, id, content, sizeof content);
  return content;
}

std::string programFilesFolder() {
  char folder[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE);
  return folder;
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
    if (options == nullptr) return nullptr;
    for (int tries = 0; tries < 400; ++tries) {
      if (IsWindowEnabled(GetDlgItem(options, IDOK)) && !controlText(options, IDC_OPTIONS_DISK_SPACE).empty()) break;
      Sleep(50);
    }
    return options;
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

  PostMessageA(options, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(kAcquiredOnly, finish());
  std::string request;
  ASSERT_TRUE(readFile(requestFile(), &request));
  EXPECT_EQ("language=1\r\ndirectory=" + directory + "\r\nselection=FSN\r\nuninstallAll=0\r\nupgradeWarning=0\r\n",
            request);
}

// The default folder holds the Program's files (newer than packaged), an old manual,
// and the first sample: Samples starts selected, and Install warns of the update.
TEST_F(DemoInstallers, APreparedFolderShowsUpToDateAndMustBeUpdated) {
  const std::string target = programFilesFolder() + "\\Veld Demo";
  for (const char* folder : {"", "\\doc", "\\samples", "\\samples\\more"})
    CreateDirectoryA((target + folder).c_str(), nullptr);
  const struct {
    const char* name;
    size_t size;
  } files[] = {{"demo.txt", 67}, {"readme.txt", 16}, {"doc\\manual.txt", 23}, {"samples\\more\\three.txt", 25}};
  for (const auto& f : files) ASSERT_TRUE(writeFile(target + "\\" + f.name, std::string(f.size, 'x')));
  HANDLE manual = CreateFileA((target + "\\doc\\manual.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  SYSTEMTIME old = {2001, 1, 1, 1, 0, 0, 0, 0};
  FILETIME oldTime;
  SystemTimeToFileTime(&old, &oldTime);
  EXPECT_TRUE(SetFileTime(manual, nullptr, nullptr, &oldTime));
  CloseHandle(manual);

  HWND options = startAndWaitForOptions(built_->singleExe);
  EXPECT_TRUE(options != nullptr);
  if (options != nullptr) {
    EXPECT_EQ((std::vector<Row>{{"Program", "0 K", text(kInstallerTextUpToDate), kFixedImage},
                                {"          Documentation", "0 K", text(kInstallerTextMustUpdate), kSelectedImage},
                                {"Samples", "1.5 M", text(kInstallerTextNotInstalled), kSelectedImage}}),
              rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)));
    // Only the samples still to come count: 1572864 + 11 + 11 bytes.
    EXPECT_EQ(diskSpace("1.5 M"), controlText(options, IDC_OPTIONS_DISK_SPACE));
    PostMessageA(options, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(kAcquiredOnly, finish());
    std::string request;
    EXPECT_TRUE(readFile(requestFile(), &request));
    EXPECT_EQ("language=1\r\ndirectory=" + target + "\r\nselection=FSS\r\nuninstallAll=0\r\nupgradeWarning=1\r\n",
              request);
  }
  for (const auto& f : files) DeleteFileA((target + "\\" + f.name).c_str());
  for (const char* folder : {"\\samples\\more", "\\samples", "\\doc", ""}) RemoveDirectoryA((target + folder).c_str());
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
  EXPECT_EQ(kAcquiredOnly, finish());
  std::string request;
  ASSERT_TRUE(readFile(requestFile(), &request));
  EXPECT_EQ("language=5\r\ndirectory=" + installed + "\r\nselection=NNN\r\nuninstallAll=1\r\nupgradeWarning=0\r\n",
            request);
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
  PostMessageA(options, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(kAcquiredOnly, finish());
}

}  // namespace
}  // namespace programs_test
