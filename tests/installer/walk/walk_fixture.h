// What the walk's tests share: a Package built by the build engine from a small
// project (Main with its sub-feature Libraries, and Tools), a run state that reads it
// from the single-exe installer or from a fake web server over the build's output
// directory, fakes for the progress window, the boxes, the program starts and the
// resource filter, and a run of the walk into a real installation folder.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/core/install_walk.h"
#include "tests/packaging/build_fixture.h"

namespace installer {
namespace walk_test {

// Every status, bar and progress text the walk shows, in order.
class RecordingProgress : public RunProgress {
 public:
  void setStatus(int id) override { statuses.push_back(id); }
  void setTotalBar(int p) override { totals.push_back(p); }
  void setCurrentBar(int p) override { current = p; }
  void setProgressText(const std::string& t) override { progressTexts.push_back(t); }
  void setTitle(const std::string&) override {}
  std::vector<int> statuses, totals;
  std::vector<std::string> progressTexts;
  int current = -1;
};

class RecordingBoxes : public WalkBoxes {
 public:
  void showInformation(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// Each start with its command line and whether the program was on the disk then.
class RecordingRunner : public ProgramRunner {
 public:
  struct Start {
    std::string program, commandLine;
    bool present;
  };
  void runAndWait(const std::string& program, const std::string& commandLine) override;
  std::vector<Start> starts;
};

// Rewrites the file it filters (so its time changes, as a real update's does) and
// answers `result`.
class RecordingFilter : public LanguageFilter {
 public:
  int filterResourceLanguages(const char* path, unsigned primaryLanguage) override;
  uint32_t lastSystemError() override { return result < 0 ? 1460 : 0; }
  std::vector<std::pair<std::string, unsigned>> filtered;
  int result = 0;
};

// Serves the build's output directory; counts what was asked.
class FolderWeb : public WebSource {
 public:
  explicit FolderWeb(const std::string& folder, std::vector<std::string>* asked) : folder_(folder), asked_(asked) {}
  int connect(const std::string&, WebFailure*) override { return 0; }
  bool download(const std::string& object, int64_t* size, std::string* content, DownloadProgress* progress, int from,
                int to, WebFailure* failure) override;

 private:
  std::string folder_;
  std::vector<std::string>* asked_;
};

struct PackagedSource {
  const char* relative;  // below the project directory
  const char* bytes;
  uint64_t time;         // UTC, on an even second (as an archive keeps it)
};
extern const PackagedSource kSources[];
extern const size_t kSourceCount;

class WalkFixture : public builder::build_test::BuildFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The run state for the built Package: from the single-exe installer (embedded) or
  // the web server (the archives asked for land in `downloads`).
  void useSingleExe();
  void useWeb();

  // Runs the walk with this selection (one per feature: Main, Libraries, Tools).
  int walk(const std::vector<Selection>& selection, bool uninstallAll = false);

  std::string installed(const std::string& relative) const { return installDirectory + "\\" + relative; }
  // The packaged time of a source, as the installed file must have it (UTC).
  static platform::FileTime timeOf(const PackagedSource& source);
  static platform::FileTime writeTimeOf(const std::string& path);

  std::string installDirectory;
  RunState state;
  std::unique_ptr<InstallPlan> plan;
  InstallQueues queues;
  RecordingProgress progress;
  RecordingBoxes boxes;
  RecordingRunner runner;
  RecordingFilter filter;
  std::vector<std::string> downloads;
  PendingScan* scan = nullptr;
};

}  // namespace walk_test
}  // namespace installer
