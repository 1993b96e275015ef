// The installation proper, after the options dialog: each Feature in list order is
// either removed (not selected, or everything is being uninstalled: its installed
// files deleted, programs flagged to run first run, emptied folders removed, its
// shortcuts queued for removal) or brought up to date (selected: for each of its file
// sets with a file missing or older, the archive fetched into the work folder, its
// entries matched to the wanted files, those extracted onto their targets). What the
// final step needs (shortcuts, launches, restart) is collected in InstallQueues.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "installer/core/acquire_state.h"
#include "installer/core/install_plan.h"
#include "installer/core/install_queues.h"
#include "installer/core/install_request.h"
#include "installer/core/walk_ports.h"

namespace installer {

// Run codes of the walk.
enum WalkCode {
  kWalkDone = 0,
  kWalkNoArchive = -15,
  kWalkCannotCreateArchive = -16,
  kWalkCannotWriteArchive = -17,
  kWalkCannotCount = -18,
  kWalkCannotName = -19,
  kWalkNoEntry = -20,
  kWalkCannotExtract = -21,
  kWalkCannotReadTime = -100,
  kWalkCannotRestoreTime = -101,
  kWalkCannotFilter = -102,
};

// The total bar after file set `position` of `fileSets` was looked at, with `done` of
// the `selected` Features finished: 20 + 10 * position / fileSets + 70 * done / selected.
int walkTotalProgress(size_t position, size_t fileSets, size_t done, size_t selected);

class InstallWalk {
 public:
  InstallWalk(const InstallPlan& plan, const InstallRequest& request, RunState& state, const WalkPorts& ports);
  InstallWalk(const InstallWalk&) = delete;
  InstallWalk& operator=(const InstallWalk&) = delete;

  // kWalkDone with the queues filled (the final step comes next); else a negative
  // code with the run's message and system error set, the temporary archive deleted
  // and the work folder removed.
  int run(InstallQueues* queues);

 private:
  struct FileSet {
    uint32_t feature, archive, size;
    bool sizeKnown;
  };
  struct Wanted {
    size_t line;
    std::string relativePath;  // "\doc\readme.txt"
    int entry;
  };

  bool selected(size_t feature) const;
  void waitForScan();
  void warnAboutUpgrade();
  void removeFeature(size_t feature);
  void removeFile(size_t line, uint32_t restartBits);
  int installFileSet(const FileSet& set, uint32_t restartBits);
  void queueLaunchAndShortcut(size_t line);
  // The shortcut of a file line to `target`, queued to be created or removed.
  void queueShortcut(const package::FileLine& file, const std::string& target, bool create);
  int countEntries(const std::string& archive, int32_t* count);
  int readEntryNames(const std::string& archive, int32_t count, std::vector<std::string>* names);
  int extract(const std::string& archive, const Wanted& wanted);
  int filterLanguages(const std::string& path);
  std::string expanded(package::Slice path) const;
  std::string expandedParameters(package::Slice parameters) const;
  int fail(int code, const std::string& message, uint32_t systemError);

  const InstallPlan& plan_;
  const InstallRequest& request_;
  RunState& state_;
  WalkPorts ports_;
  InstallQueues* queues_ = nullptr;
  std::vector<InstalledFile> installed_;
  std::vector<FileSet> fileSets_;
};

}  // namespace installer
