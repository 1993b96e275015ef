// The plan's view of the file list: features, file lines, which lines apply, where
// their files go, and the selection the options dialog opens with.
#include "installer/core/install_plan.h"

#include <string.h>

#include "installer/core/languages.h"

namespace installer {

namespace {

package::Slice sliceOf(const std::string& text) { return package::Slice{text.data(), text.size()}; }

// A feature line keeps its place even when damaged (feature numbers are positions):
// missing fields read as empty.
PlanFeature readFeature(package::Slice line) {
  package::Slice fields[5] = {};
  package::FieldSplitter splitter(line.data, line.size);
  for (package::Slice& field : fields)
    if (!splitter.next(&field)) field = package::Slice{line.data, 0};
  return PlanFeature{fields[1], fields[2].toUnsigned(), fields[3].toSigned(), fields[4].toUnsigned()};
}

}  // namespace

bool isOlderThanPackaged(const InstalledFile& installed, platform::FileTime packagedLocal) {
  platform::FileTime local = platform::toLocalFileTime(installed.lastWriteUtc);
  uint64_t installedTicks = uint64_t{local.high} << 32 | local.low;
  uint64_t packagedTicks = uint64_t{packagedLocal.high} << 32 | packagedLocal.low;
  // Differences in whole milliseconds, cut toward zero: older by less than one is
  // not older.
  return installedTicks < packagedTicks && packagedTicks - installedTicks >= 10000;
}

InstallPlan::InstallPlan(const std::vector<std::string>& featureLines, const std::vector<std::string>& fileLines) {
  lines_.reserve(featureLines.size() + fileLines.size());
  // push_back rather than a range insert: one template fewer in the installer.
  for (const std::string& line : featureLines) lines_.push_back(line);
  for (const std::string& line : fileLines) lines_.push_back(line);
  features_.reserve(featureLines.size());
  files_.reserve(fileLines.size());
  for (size_t i = 0; i < featureLines.size(); ++i) features_.push_back(readFeature(sliceOf(lines_[i])));
  for (size_t i = featureLines.size(); i < lines_.size(); ++i) {
    PlanFile file = {};
    file.complete = package::readFileLine(sliceOf(lines_[i]), &file.line);
    files_.push_back(file);
  }
}

bool InstallPlan::applies(size_t file, const PlanChoice& choice) const {
  const PlanFile& f = files_[file];
  return f.complete && matchLanguageTag(choice.language, f.line.condition) && matchOsMask(choice.system, f.line.osMask);
}

bool InstallPlan::targetPath(size_t file, const PlanChoice& choice, char (&out)[platform::kMaxPath]) const {
  const package::FileLine& line = files_[file].line;
  std::string path(line.destination.data, line.destination.size);
  path += '\\';
  path.append(line.name.data, line.name.size);
  // A zero inside a field would cut the path short and name another file.
  if (memchr(path.data(), '\0', path.size())) {
    out[0] = '\0';
    return false;
  }
  return expandPlaceholders(path.c_str(), PlaceholderValues{choice.installDirectory.c_str(), choice.programFiles.c_str()}, out);
}

std::vector<Selection> InstallPlan::initialSelection(const PlanChoice& choice, bool uninstall) const {
  std::vector<Selection> selection(features_.size(), kNotSelected);
  if (!uninstall) {
    for (size_t i = 0; i < features_.size(); ++i) {
      const PlanFeature& f = features_[i];
      if (f.parent == -1 && (f.flags & 1))
        selection[i] = kFixed;
      else if (f.flags & 3)
        selection[i] = kSelected;
    }
  }
  // A feature left out but already installed (its first file that applies is on the
  // disk) starts selected, so that installing does not remove it.
  for (size_t i = 0; i < features_.size(); ++i) {
    if (selection[i] != kNotSelected) continue;
    for (size_t file = 0; file < files_.size(); ++file) {
      if (files_[file].line.feature != i || !applies(file, choice)) continue;
      char path[platform::kMaxPath];
      uint32_t attributes = 0;
      if (targetPath(file, choice, path) && platform::fileAttributes(path, &attributes) == platform::kOk &&
          !(attributes & platform::kAttrDirectory))
        selection[i] = kSelected;
      break;
    }
  }
  return selection;
}

}  // namespace installer
