/*
 * Prepares, for the walk tests, a built package made from five sources and a Feature description.
 * It splits the package's file list into the installer state, builds an InstallPlan from it and
 * runs InstallWalk through walk(). The ports are recording doubles: a runner that notes each
 * start, a filter that notes each file and marks it, and a web that serves objects from the
 * build's output folder. useSingleExe and useWeb switch the state between reading the embedded
 * directory and downloading. Each walk() call clears the queues and every recorder first, so what
 * a test inspects comes from that one run.
 */
#include "tests/installer/walk/walk_fixture.h"

#include <stdlib.h>

#include "installer/core/acquire_lists.h"
#include "package/package_format.h"
#include "platform/faults.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace walk_test {
namespace {

using veld_test::readFile;
using veld_test::writeFile;

// Packaged times are counted in 100 ns ticks, so one second is 10,000,000 ticks. The tests'
// 10000-tick step is exactly one millisecond.
constexpr uint64_t kSecond = 10000000;

// Libraries is nested inside Main. Together with Tools this makes the three Features that SetUp
// asserts.
const char kFeatures[] = R"(
<installation-item name="Main" flags="3" rebootifinstalled="1" >
  <files>
    <folder value="src\app" >
      <file name="app.exe" destination="&lt;InstallDir&gt;" shortcut-title="App[1]|Appli[5]" shortcut-menu="1"
            shortcut-desktop="1" shortcut-dir1="Veld" shortcut-dir2="Demo" launch="1" arg="/first &lt;InstallDir&gt;data"
            launchuninst="1" arguninst="/bye" />
      <file name="readme.txt" destination="&lt;InstallDir&gt;\doc" />
    </folder>
  </files>
  <installation-item name="Libraries" flags="2" rebootifuninstalled="1" >
    <files>
      <folder value="src\lib" >
        <file-set mask="*.dll" destination="&lt;InstallDir&gt;\lib" recursive="1" delres="1" />
      </folder>
    </files>
  </installation-item>
</installation-item>
<installation-item name="Tools" flags="2" >
  <files>
    <folder value="src\tools" >
      <file name="tool.exe" destination="&lt;InstallDir&gt;\tools" />
    </folder>
  </files>
</installation-item>)";

}  // namespace

// The times are 100 seconds apart, so each installed file's write time can be matched to its own
// source.
const PackagedSource kSources[] = {
    {"src\\app\\app.exe", "MZ the application", 13100000000ULL * kSecond},
    {"src\\app\\readme.txt", "Read me first.\r\n", 13100000100ULL * kSecond},
    {"src\\lib\\x.dll", "x library at the top", 13100000200ULL * kSecond},
    {"src\\lib\\sub\\x.dll", "x library in sub, longer", 13100000300ULL * kSecond},
    {"src\\tools\\tool.exe", "MZ a tool", 13100000400ULL * kSecond},
};
const size_t kSourceCount = sizeof kSources / sizeof kSources[0];

void RecordingRunner::runAndWait(const std::string& program, const std::string& commandLine) {
  uint32_t attributes = 0;
  // present is true only if the program's attributes can be read, that is, if the file still
  // existed when it was started.
  starts.push_back(Start{program, commandLine, platform::fileAttributes(program.c_str(), &attributes) == 0});
}

int RecordingFilter::filterResourceLanguages(const char* path, unsigned primaryLanguage) {
  filtered.emplace_back(path, primaryLanguage);
  // The content is marked only when the configured result is 0, so a test can both see which files
  // were filtered and make filtering fail.
  if (result == 0) writeFile(path, readFile(path) + " (filtered)");
  return result;
}

bool FolderWeb::download(const std::string& object, int64_t* size, std::string* content, DownloadProgress* progress,
                         int from, int to, WebFailure* failure) {
  // Every object asked for is recorded, including ones that then fail.
  asked_->push_back(object);
  // The name after the last '/' is looked up in the folder. For example, "/veld/1-0.zip" is read
  // from the folder as 1-0.zip.
  std::string name = object.substr(object.rfind('/') + 1);
  std::string bytes = readFile(folder_ + "\\" + name);
  // Content starting with "<error " is treated as a failed download.
  if (bytes.compare(0, 7, "<error ") == 0) {
    failure->message = platform::formatText(texts::installerText(kInstallerTextCannotDownload), object);
    return false;
  }
  // A negative size means the expected size is unknown. Any other size must equal the file's
  // length.
  if (*size >= 0 && static_cast<uint64_t>(*size) != bytes.size()) {
    failure->message = platform::formatText(texts::installerText(kInstallerTextSizeError), object);
    return false;
  }
  if (progress) {
    progress->setCurrentBar(from);
    progress->setCurrentBar(to);
  }
  *content = bytes;
  *size = bytes.size();
  return true;
}

void WalkFixture::SetUp() {
  for (const PackagedSource& s : kSources) addSource(s.relative, s.bytes, s.time);
  ASSERT_EQ(0, load(kFeatures));
  ASSERT_EQ(0, build()) << sink.last();
  std::string list;
  for (const std::string& line : fileListLines()) list += line + "\r\n";
  // splitFileList takes a single buffer, so the lines are joined with CRLF.
  splitFileList(list.data(), list.size(), state);
  plan.reset(new InstallPlan(state.featureLines, state.fileLines));
  ASSERT_EQ(3u, plan->featureCount());
  installDirectory = scratch.path("Program Files\\Demo");
  state.workFolder = scratch.path("work");
  ASSERT_EQ(0, platform::directoryCreate(state.workFolder.c_str()));
  useSingleExe();
}

void WalkFixture::TearDown() { platform::faultReset(); }

void WalkFixture::useSingleExe() {
  state.web.reset();
  state.embedded = true;
  state.ownPath = singleExe;
  platform::File* file = nullptr;
  ASSERT_EQ(0, platform::fileOpen(singleExe.c_str(), platform::kOpenRead, platform::kShareRead, &file));
  bool found = false;
  package::DirectoryEntry* entries = nullptr;
  // The directory is read from the built executable. The entries are copied into the state before
  // being released with free.
  int count = package::readPackageDirectory(file, &found, &entries);
  platform::fileClose(file);
  ASSERT_TRUE(found);
  ASSERT_GT(count, 0);
  state.directory.assign(entries, entries + count);
  free(entries);
}

void WalkFixture::useWeb() {
  state.embedded = false;
  state.directory.clear();
  // With this prefix, objects are requested as "/veld/0-0.zip" and so on. FolderWeb strips the
  // prefix again.
  state.webPath = "/veld/";
  state.web.reset(new FolderWeb(outputDirectory, &downloads));
}

// The choice is fixed at language 1 with the install and Program Files folders under scratch. scan
// stays null unless a test sets it.
int WalkFixture::walk(const std::vector<Selection>& selection, bool uninstallAll) {
  InstallRequest request;
  request.choice.language = 1;
  request.choice.system = SystemCode{256, true};
  request.choice.installDirectory = installDirectory;
  request.choice.programFiles = scratch.path("Program Files");
  request.selection = selection;
  request.uninstallAll = uninstallAll;
  queues = InstallQueues();
  progress = RecordingProgress();
  boxes.shown.clear();
  runner.starts.clear();
  filter.filtered.clear();
  downloads.clear();
  WalkPorts ports = {&progress, &boxes, &runner, &filter, scan};
  return InstallWalk(*plan, request, state, ports).run(&queues);
}

platform::FileTime WalkFixture::timeOf(const PackagedSource& source) {
  // Splits the 64-bit tick count into its low and high 32-bit halves.
  return platform::FileTime{static_cast<uint32_t>(source.time), static_cast<uint32_t>(source.time >> 32)};
}

platform::FileTime WalkFixture::writeTimeOf(const std::string& path) {
  // Stays {0, 0}, and the test fails, when the file's times cannot be read.
  platform::FileTime time = {0, 0};
  EXPECT_EQ(0, platform::fileInfo(path.c_str(), nullptr, &time, nullptr)) << path;
  return time;
}

}  // namespace walk_test
}  // namespace installer
