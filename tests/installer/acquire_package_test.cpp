// The acquisition of the Package from its three sources, with a fake progress window,
// fake questions, a fake library and a fake web server; files on the real disk.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <map>

#include "archive/unzip/unzip.h"
#include "installer/core/acquire_package.h"
#include "platform/faults.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"
#include "tests/installer/stored_zip.h"
#include "tests/support/temp_directory.h"

namespace installer {
namespace {

using veld_test::readFile;
using veld_test::writeFile;

const char* text(int id) { return texts::installerText(id); }

// One feature line "#0", one file line, one '$' file set line and a second feature "#1": the 2, 1
// and 1 lines that expectAcquired counts.
const char kList[] =
    "#0,Main,3,-1,0\r\n"
    "0,0,0,<InstallDir>,app.exe,7168,5c2a4e00,01c5f3a1,,0,App,,,0,1,1,0,,0,,\r\n"
    "$0,0,6011,7d114200,01c5f3b0\r\n"
    "#1,Docs,2,0,0\r\n";

std::string headerFor(const std::string& filelist) {
  return "VELDSETUP,Demo,1.0,Vendor,<ProgramFiles>\\Demo," + std::to_string(filelist.size()) +
         ",6e01c200,01c5f3b0,2,00000000,\r\n";
}

// A single-exe installer: image, files, 64-byte records, trailer. A record given as
// "raw:" text is written as it stands.
std::string singleExe(const std::vector<std::pair<std::string, std::string>>& files,
                      const std::vector<std::string>& rawRecords = {}) {
  // The image opens with 1000 bytes of 'M', so the first file's data begins at offset 1000.
  std::string exe(1000, 'M');
  std::string records;
  for (const auto& f : files) {
    uint8_t record[64];
    // Each record takes the offset where its file's data is about to be appended and that data's
    // size, so the records match the bytes that follow.
    EXPECT_TRUE(package::writeDirectoryRecord(f.first.c_str(), exe.size(), f.second.size(), record));
    records.append(reinterpret_cast<char*>(record), sizeof record);
    exe += f.second;
  }
  // A raw record is cut or zero-padded to 64 bytes and counted in the trailer like any other, so
  // the reader has to skip it by what it holds.
  for (const std::string& raw : rawRecords) {
    std::string record = raw;
    record.resize(64, '\0');
    records += record;
  }
  // The directory sits after all the file data and the trailer after the directory, so the trailer
  // ends the image.
  uint32_t directoryOffset = exe.size();
  exe += records;
  uint8_t trailer[package::kTrailerSize];
  package::writeTrailer(directoryOffset, files.size() + rawRecords.size(), trailer);
  exe.append(reinterpret_cast<char*>(trailer), sizeof trailer);
  return exe;
}

// The bars start at -1, so a test can tell whether a bar was ever set; statuses keeps every id in
// the order the run sets them.
class FakeProgress : public RunProgress {
 public:
  void setProgressText(const std::string& t) override { progressText = t; }
  void setCurrentBar(int p) override { current = p; }
  void setStatus(int id) override { statuses.push_back(id); }
  void setTotalBar(int p) override { total = p; }
  void setTitle(const std::string& t) override { title = t; }
  std::vector<int> statuses;
  int current = -1, total = -1;
  std::string title, progressText;
};

// Every question gets the same answer, and the questions are kept in the order they were asked.
class FakeQuestions : public RunQuestions {
 public:
  bool askYesNo(const std::string& q) override {
    asked.push_back(q);
    return answer;
  }
  bool answer = true;
  std::vector<std::string> asked;
};

// onLoad runs inside load, after the work folder is in place, so a test can delete the file list
// or make reads fail just before the run reads it. Any result other than kLoaded reports system
// error 126, which the failure test expects to find in state.systemError.
class FakeLibrary : public ResourceLibrary {
 public:
  Result load(const std::string& path, uint32_t* systemError) override {
    loadedFrom = path;
    if (onLoad) onLoad();
    if (result != kLoaded) *systemError = 126;
    return result;
  }
  Result result = kLoaded;
  std::string loadedFrom;
  std::function<void()> onLoad;
};

// Objects by name; a missing one fails as a 404 would.
class FakeWeb : public WebSource {
 public:
  // These are static because the run makes its own FakeWeb through the factory; a test sets them
  // before run, and the fixture clears them for each test.
  static std::map<std::string, std::string> objects;
  static std::string server;
  static bool refuse;
  // The server is recorded on every call. A refusal returns -2 with system error 12029 and a
  // message naming the server.
  int connect(const std::string& to, WebFailure* failure) override {
    server = to;
    if (!refuse) return 0;
    failure->message = "no route to " + to;
    failure->systemError = 12029;
    return -2;
  }
  bool download(const std::string& object, int64_t* size, std::string* content, DownloadProgress* progress,
                int, int to, WebFailure* failure) override {
    // A missing object fails with the run's own download text formatted with the object's name. A
    // found one is returned whole, and the current bar jumps straight to the end of its range.
    auto found = objects.find(object);
    if (found == objects.end()) {
      failure->message = platform::formatText(text(kInstallerTextCannotDownload), object);
      return false;
    }
    *content = found->second;
    *size = content->size();
    if (progress) progress->setCurrentBar(to);
    return true;
  }
};
std::map<std::string, std::string> FakeWeb::objects;
std::string FakeWeb::server;
bool FakeWeb::refuse = false;
std::unique_ptr<WebSource> makeFakeWeb() { return std::unique_ptr<WebSource>(new FakeWeb); }

// The constructor starts the unzip engine and builds a stored archive of filelist.txt (kList) and
// unicows.dll. It points every path into the test's temporary folder, with a trailing backslash on
// the temporary folder, and creates that folder. The destructor resets the fault seam, so a case
// that failed in the middle leaves no faults set.
class Acquisition : public ::testing::Test {
 public:
  Acquisition() {
    unzipEngineStartup(nullptr);
    filelistZip = installer_test::storedZip({{"filelist.txt", kList}, {"unicows.dll", "MZ library"}});
    state.ownPath = temp.path("setup.exe");
    state.temporaryFolder = temp.path("tmp") + "\\";
    platform::directoryCreate(temp.path("tmp").c_str());
    state.programFilesFolder = "C:\\Program Files";
    state.webServer = "example.com";
    state.webPath = "/pub/";
    FakeWeb::objects.clear();
    FakeWeb::refuse = false;
  }
  ~Acquisition() override { platform::faultReset(); }

  // A null factory means the program has no web download; the appended package or the installed
  // folder must then provide everything.
  int run(WebSourceFactory web = makeFakeWeb) {
    AcquirePorts ports = {&progress, &questions, &library, web};
    return PackageAcquisition(state, ports).run();
  }
  std::string workFolder() const { return temp.path("tmp\\veldsetup"); }
  bool workFolderExists() const {
    uint32_t attributes = 0;
    return platform::fileAttributes(workFolder().c_str(), &attributes) == 0;
  }
  // The checks every successful acquisition shares, wherever the Package came from.
  void expectAcquired() {
    EXPECT_EQ("", state.errorMessage);
    EXPECT_EQ("Demo", state.product);
    EXPECT_EQ("C:\\Program Files\\Demo", state.installDirectory);
    EXPECT_EQ(2u, state.excludedLanguages);
    EXPECT_EQ(platform::formatText(text(kInstallerTextTitle), "Demo", "1.0", "Vendor"), progress.title);
    EXPECT_EQ(2u, state.featureLines.size());
    EXPECT_EQ(1u, state.fileSetLines.size());
    EXPECT_EQ(1u, state.fileLines.size());
    EXPECT_EQ(100, progress.current);
    // The filelist is kept as the archive's bytes and instinfo as the header text, so both sizes
    // come from the fixture's own data.
    EXPECT_EQ(filelistZip.size(), state.filelist.size());
    EXPECT_EQ(headerFor(filelistZip).size(), state.instinfo.size());
    // Only the library stays in the work folder: it is loaded for the rest of the run.
    EXPECT_EQ(workFolder() + "\\unicows.dll", library.loadedFrom);
    EXPECT_EQ((std::vector<std::string>{"unicows.dll"}), veld_test::listTree(workFolder()));
  }

  veld_test::TempDirectory temp;
  RunState state;
  FakeProgress progress;
  FakeQuestions questions;
  FakeLibrary library;
  std::string filelistZip;
};

// The names differ from filelist.zip and instinfo.txt only by case, and the three raw records lack
// fields, so the directory keeps only the 3 real records. No question is asked, and ReadingInfo is
// the only status, set twice.
TEST_F(Acquisition, ReadsTheAppendedPackageWhateverTheCaseOfItsNames) {
  ASSERT_TRUE(writeFile(state.ownPath, singleExe({{"FILELIST.ZIP", filelistZip}, {"0-0.zip", "PK"},
                                                  {"InstInfo.txt", headerFor(filelistZip)}},
                                                 {"broken,12", "", "nocomma"})));
  ASSERT_EQ(0, run(nullptr));  // no web source is needed
  EXPECT_TRUE(state.embedded);
  EXPECT_EQ(3u, state.directory.size());  // the records with a missing field are skipped
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ((std::vector<int>{kInstallerTextReadingInfo, kInstallerTextReadingInfo}), progress.statuses);
  expectAcquired();
}

// The three images are one with the last trailer byte changed, one shorter than the trailer, and
// no file at all; each must fall back to the web and still acquire everything.
TEST_F(Acquisition, TurnsToTheWebWithoutTheTrailerTag) {
  std::string exe = singleExe({{"filelist.zip", filelistZip}, {"instinfo.txt", headerFor(filelistZip)}});
  struct Case {
    const char* name;
    std::string image;
  } cases[] = {
      {"wrong tag", exe.substr(0, exe.size() - 1) + "X"},
      {"shorter than the trailer", "VELDSETUPDATA"},
      {"no file", ""},
  };
  FakeWeb::objects = {{"/pub/instinfo.txt", headerFor(filelistZip)}, {"/pub/filelist.zip", filelistZip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state and progress are reset for each case, because a run fills them in.
    state = RunState();
    state.ownPath = temp.path(c.image.empty() ? "absent.exe" : "setup.exe");
    state.temporaryFolder = temp.path("tmp") + "\\";
    state.programFilesFolder = "C:\\Program Files";
    state.webServer = "example.com";
    state.webPath = "/pub/";
    progress = FakeProgress();
    if (!c.image.empty()) {
      ASSERT_TRUE(writeFile(state.ownPath, c.image));
    }
    ASSERT_EQ(0, run());
    EXPECT_FALSE(state.embedded);
    EXPECT_EQ("example.com", FakeWeb::server);
    EXPECT_EQ(kInstallerTextConnecting, progress.statuses.at(0));
    expectAcquired();
  }
}

// The appended package holds only a broken header, so reaching expectAcquired proves that the
// installed folder's two files were read instead.
TEST_F(Acquisition, ReadsTheInstallationFolderWhenTheUserConfirmsTheUninstall) {
  veld_test::TempDirectory installed;
  ASSERT_TRUE(writeFile(installed.path("instinfo.txt"), headerFor(filelistZip)));
  ASSERT_TRUE(writeFile(installed.path("filelist.zip"), filelistZip));
  // Also an appended package that must not be used.
  ASSERT_TRUE(writeFile(state.ownPath, singleExe({{"instinfo.txt", "VELDSETUP,Other"}})));
  state.commandLine = parseCommandLine(("/uninstall=5," + installed.path()).c_str());
  ASSERT_EQ(0, run(nullptr));
  EXPECT_TRUE(state.uninstallMode);
  EXPECT_FALSE(state.embedded);
  EXPECT_EQ((std::vector<std::string>{platform::formatText(text(kInstallerTextReallyUninstall), installed.path())}),
            questions.asked);
  expectAcquired();
}

// With the answer no, C:\nowhere is never read, and the appended package supplies the acquisition.
TEST_F(Acquisition, AnsweringNoToTheUninstallRunsAnOrdinaryInstallation) {
  ASSERT_TRUE(writeFile(state.ownPath, singleExe({{"filelist.zip", filelistZip},
                                                  {"instinfo.txt", headerFor(filelistZip)}})));
  state.commandLine = parseCommandLine("/uninstall=5,C:\\nowhere");
  questions.answer = false;
  ASSERT_EQ(0, run(nullptr));
  EXPECT_FALSE(state.uninstallMode);
  EXPECT_TRUE(state.embedded);
  expectAcquired();
}

// Each failure: its code, its message, and no work folder left behind (the library's
// failures included), or at least no file list when the library stays loaded.
TEST_F(Acquisition, EachFailureShowsItsMessageAndCleansUp) {
  const std::string header = headerFor(filelistZip);
  // This is the exact path that the creating, writing and unzipping failures must name in their
  // messages.
  const std::string archive = workFolder() + "\\filellist.zip";
  const std::string list = workFolder() + "\\filelist.txt";
  const std::string dll = workFolder() + "\\unicows.dll";
  struct Case {
    const char* name;
    std::map<std::string, std::string> web;
    std::function<void(Acquisition&)> arrange;
    int code;
    std::string message;
    bool folderLeft;
  } cases[] = {
      {"no web download in this program", {}, [](Acquisition&) {}, -1, text(kInstallerTextInternetInit), false},
      {"connection refused", {}, [](Acquisition&) { FakeWeb::refuse = true; }, -1, "no route to example.com", false},
      {"no instinfo.txt", {}, [](Acquisition&) {}, -2,
       platform::formatText(text(kInstallerTextCannotDownload), "/pub/instinfo.txt"), false},
      {"bad header", {{"/pub/instinfo.txt", "SETUP,Demo"}}, [](Acquisition&) {}, -3,
       platform::formatText(text(kInstallerTextFilesCorrupted), "instinfo.txt"), false},
      {"no filelist.zip", {{"/pub/instinfo.txt", header}}, [](Acquisition&) {}, -8,
       platform::formatText(text(kInstallerTextCannotDownload), "/pub/filelist.zip"), false},
      {"work folder taken by a file", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [](Acquisition& t) { writeFile(t.workFolder(), "x"); }, -9,
       platform::formatText(text(kInstallerTextCannotCreate), archive), false},
      {"disk full", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [](Acquisition&) { platform::faultFailWrites(0, platform::kErrDiskFull); }, -10,
       platform::formatText(text(kInstallerTextCannotWrite), archive), false},
      {"not an archive", {{"/pub/instinfo.txt", headerFor("garbage")}, {"/pub/filelist.zip", "garbage"}},
       [](Acquisition&) {}, -11, "", false},
      {"no library", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [](Acquisition& t) { t.library.result = ResourceLibrary::kNoLibrary; }, -111,
       platform::formatText(text(kInstallerTextCannotLoad), dll), false},
      {"entry point missing", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [](Acquisition& t) { t.library.result = ResourceLibrary::kMissingEntry; }, -112,
       platform::formatText(text(kInstallerTextCannotLoad), dll), false},
      {"file list gone", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [list](Acquisition& t) { t.library.onLoad = [list] { platform::fileDelete(list.c_str()); }; }, -12,
       platform::formatText(text(kInstallerTextCannotOpen), list), true},
      {"file list unreadable", {{"/pub/instinfo.txt", header}, {"/pub/filelist.zip", filelistZip}},
       [](Acquisition& t) { t.library.onLoad = [] { platform::faultFailReads(0, platform::kErrOther); }; }, -13,
       platform::formatText(text(kInstallerTextCannotRead), list), true},
  };
  // Each case starts with no work folder, whether a directory or a file was left by the case
  // before. ownPath names a file that does not exist, so every case goes to the web, and library
  // and web faults are reset first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    veld_test::removeTree(workFolder());
    platform::fileDelete(workFolder().c_str());
    state = RunState();
    state.ownPath = temp.path("absent.exe");
    state.temporaryFolder = temp.path("tmp") + "\\";
    state.webServer = "example.com";
    state.webPath = "/pub/";
    library = FakeLibrary();
    FakeWeb::objects = c.web;
    FakeWeb::refuse = false;
    c.arrange(*this);
    // Only the first case is run without a web source, which fails with -1 and the Internet
    // start-up text.
    EXPECT_EQ(c.code, run(strcmp(c.name, "no web download in this program") == 0 ? nullptr : makeFakeWeb));
    platform::faultReset();
    // The -11 message carries the unzip engine's own detail, so only its first 20 characters, from
    // the CannotUnzip text with an empty detail, are compared, and the message must hold "()".
    if (c.code == -11) {
      EXPECT_EQ(0u, state.errorMessage.find(platform::formatText(text(kInstallerTextCannotUnzip), archive, "", 0)
                                                .substr(0, 20)));
      EXPECT_NE(std::string::npos, state.errorMessage.find("()"));
    } else {
      EXPECT_EQ(c.message, state.errorMessage);
    }
    // Only the refused connection reports 12029; the library failures -111 and -112 carry
    // FakeLibrary's 126.
    if (c.code == -1 && FakeWeb::refuse) {
      EXPECT_EQ(12029u, state.systemError);
    }
    if (c.code <= -111) {
      EXPECT_EQ(126u, state.systemError);
    }
    // In the -12 and -13 cases the library is already loaded, so it alone stays in the work
    // folder. The -9 case is left out because its work folder path is the file that arrange wrote.
    if (c.folderLeft) {
      EXPECT_EQ((std::vector<std::string>{"unicows.dll"}), veld_test::listTree(workFolder()));
    } else if (c.code != -9) {
      EXPECT_FALSE(workFolderExists());
    }
  }
}

// The header claims one byte more than the archive holds, so the run stops with -8 and the size
// text naming filelist.zip.
TEST_F(Acquisition, ChecksTheSizeOfFilelistZipAgainstTheHeader) {
  ASSERT_TRUE(writeFile(state.ownPath, singleExe({{"filelist.zip", filelistZip},
                                                  {"instinfo.txt", headerFor(filelistZip + "x")}})));
  EXPECT_EQ(-8, run(nullptr));
  EXPECT_EQ(platform::formatText(text(kInstallerTextSizeError), "filelist.zip"), state.errorMessage);
}

}  // namespace
}  // namespace installer
