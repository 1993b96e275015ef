// The scanner's two passes: what is installed, then each feature's state and the disk
// space of the selection.
#include "installer/core/install_plan.h"
#include "installer/core/size_text.h"
#include "strings/installer_texts.h"

namespace installer {

namespace {

// Size and last-write time of the file, read through a handle as the worker will
// open it; nothing when it cannot be opened or read.
InstalledFile installedFileAt(const char* path) {
  InstalledFile found = {};
  platform::File* file = nullptr;
  if (platform::fileOpen(path, platform::kOpenRead, platform::kShareAll, &file) != platform::kOk) return found;
  uint64_t size = 0;
  if (platform::fileLastWriteTime(file, &found.lastWriteUtc) == platform::kOk && platform::fileSize(file, &size) == platform::kOk) {
    found.present = true;
    found.size = static_cast<uint32_t>(size);  // the low 32 bits, as the file list holds sizes
  }
  platform::fileClose(file);
  return found;
}

int stateTextOf(const FeatureStatus& status) {
  if (!status.anyPresent || status.anyMissing) return kInstallerTextNotInstalled;
  return status.outdated ? kInstallerTextMustUpdate : kInstallerTextUpToDate;
}

}  // namespace

bool InstallPlan::readInstalledFiles(const PlanChoice& choice, std::vector<InstalledFile>* installed, PassControl& control) const {
  installed->assign(files_.size(), InstalledFile{});
  for (size_t i = 0; i < files_.size(); ++i) {
    if (!control.keepGoing()) return false;
    char path[platform::kMaxPath];
    if (applies(i, choice) && targetPath(i, choice, path)) (*installed)[i] = installedFileAt(path);
    control.progress(static_cast<int>((i + 1) * 100 / files_.size()));
  }
  return true;
}

bool InstallPlan::computeStatus(const PlanChoice& choice, const std::vector<InstalledFile>& installed,
                                const std::vector<Selection>& selection, PlanStatus* status, PassControl& control) const {
  status->features.assign(features_.size(), FeatureStatus());
  status->diskSpace = 0;
  status->diskSpaceText.clear();
  for (size_t i = 0; i < features_.size(); ++i) {
    FeatureStatus& feature = status->features[i];
    for (size_t file = 0; file < files_.size(); ++file) {
      if (files_[file].line.feature != i) continue;
      if (!control.keepGoing()) return false;
      if (!applies(file, choice)) continue;
      const package::FileLine& line = files_[file].line;
      feature.packageSize += line.size;
      const InstalledFile* entry = file < installed.size() ? &installed[file] : nullptr;
      if (!entry || !entry->present) {
        feature.anyMissing = true;
        continue;
      }
      feature.anyPresent = true;
      feature.installedSize += entry->size;
      if (isOlderThanPackaged(*entry, line.time)) feature.outdated = true;
    }
    feature.stateText = stateTextOf(feature);
    feature.sizeText = sizeText(feature.packageSize);
    const bool selected = i < selection.size() && selection[i] != kNotSelected;
    status->diskSpace += selected ? static_cast<int64_t>(feature.packageSize) - static_cast<int64_t>(feature.installedSize)
                                  : -static_cast<int64_t>(feature.installedSize);
    control.featureDone(i, feature);
  }
  status->diskSpaceText = diskSpaceText(status->diskSpace);
  return true;
}

}  // namespace installer
