// The install plan: for the chosen language, the running system and the install
// directory, which file lines of the file list apply, what of them is on the disk
// already, which features start selected, and each feature's state and size with the
// disk space the selection needs. The options dialog's scanner runs the two passes
// (installed files, then feature states); the worker decides with the same rules
// which files to copy.
//
// The plan keeps its own copy of the lines and is read-only once made, so the passes
// may run on another thread than the one that made it. Each pass asks its
// PassControl between file lines whether to go on.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "installer/core/placeholders.h"
#include "installer/core/system_code.h"
#include "package/package_format.h"
#include "platform/platform.h"

namespace installer {

// What a pass needs to know of the choice being made.
struct PlanChoice {
  uint32_t language = 1;
  SystemCode system = {0x80000000u, true};
  std::string installDirectory;
  std::string programFiles;
};

struct PlanFeature {
  package::Slice name;   // as stored, with its language alternatives
  uint32_t flags;        // bit 0 always installed (top level), bits 0 and 1 installed by default
  int32_t parent;        // -1 for a top-level feature
  uint32_t restartBits;  // bit 0 restart after installing a file, bit 1 after removing one
};

struct PlanFile {
  bool complete;  // every field was there; a line with a field missing never applies
  package::FileLine line;
};

// What the disk holds for a file line: nothing (also when the line does not apply),
// or the installed file's size and last-write time.
struct InstalledFile {
  bool present;
  uint32_t size;
  platform::FileTime lastWriteUtc;
};
// True when the installed file, in local time, is at least one millisecond older
// than the packaged one (whose time the file list gives in local time).
bool isOlderThanPackaged(const InstalledFile& installed, platform::FileTime packagedLocal);

enum Selection { kNotSelected, kSelected, kFixed };  // fixed: always installed, cannot be toggled

// A feature's state after the status pass. stateText is the id of its text in the
// installer's table: not yet installed, must be updated, or up to date.
struct FeatureStatus {
  uint64_t packageSize = 0;
  uint64_t installedSize = 0;
  bool anyPresent = false;
  bool anyMissing = false;
  bool outdated = false;
  int stateText = 0;
  std::string sizeText;
};

struct PlanStatus {
  std::vector<FeatureStatus> features;
  int64_t diskSpace = 0;      // bytes the selection adds (negative: frees)
  std::string diskSpaceText;  // "Necessary disk space : ..." in the user's language
};

// How a pass is steered: asked between file lines whether to go on; told its progress
// (0 to 100, installed-files pass) and each feature's state as soon as it is known.
class PassControl {
 public:
  virtual bool keepGoing() { return true; }
  virtual void progress(int percent) { (void)percent; }
  virtual void featureDone(size_t feature, const FeatureStatus& status) { (void)feature, (void)status; }

 protected:
  ~PassControl() = default;
};

class InstallPlan {
 public:
  // The feature lines ('#') and file lines of the file list, in file order; a line
  // end left on a line does not matter.
  InstallPlan(const std::vector<std::string>& featureLines, const std::vector<std::string>& fileLines);
  InstallPlan(const InstallPlan&) = delete;  // the parsed fields point into the copy
  InstallPlan& operator=(const InstallPlan&) = delete;

  size_t featureCount() const { return features_.size(); }
  const PlanFeature& feature(size_t i) const { return features_[i]; }
  size_t fileCount() const { return files_.size(); }
  const PlanFile& file(size_t i) const { return files_[i]; }

  // The line is whole, its language condition matches the chosen language and its OS
  // mask the running system.
  bool applies(size_t file, const PlanChoice& choice) const;
  // Target folder, "\" and file name, placeholders expanded; false when too long.
  bool targetPath(size_t file, const PlanChoice& choice, char (&out)[platform::kMaxPath]) const;

  // The selection the options dialog opens with: fixed and default features (none in
  // an uninstall), then each feature left out whose first applicable file is on the
  // disk already.
  std::vector<Selection> initialSelection(const PlanChoice& choice, bool uninstall) const;

  // First pass: one entry per file line. False when stopped (the entries are then
  // incomplete).
  bool readInstalledFiles(const PlanChoice& choice, std::vector<InstalledFile>* installed, PassControl& control) const;
  // Second pass, over the entries of the first: every feature's state and size, and
  // the disk space of the selection (one entry per feature; fixed counts as selected).
  // False when stopped.
  bool computeStatus(const PlanChoice& choice, const std::vector<InstalledFile>& installed,
                     const std::vector<Selection>& selection, PlanStatus* status, PassControl& control) const;

 private:
  std::vector<std::string> lines_;  // feature lines, then file lines
  std::vector<PlanFeature> features_;
  std::vector<PlanFile> files_;
};

}  // namespace installer
