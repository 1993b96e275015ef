#include "installer/core/plan_options_model.h"

#include <string.h>

#include "installer/core/languages.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

// The scanner's question "may the pass go on?" as the plan's passes ask it.
class ScanPassControl final : public PassControl {
 public:
  explicit ScanPassControl(const ScanControl& scan) : scan_(scan) {}
  bool keepGoing() override { return scan_.keepGoing(); }

 private:
  const ScanControl& scan_;
};

FeatureMark markOf(Selection selection) {
  switch (selection) {
    case kSelected: return FeatureMark::kSelected;
    case kFixed: return FeatureMark::kFixed;
    case kNotSelected: break;
  }
  return FeatureMark::kNotSelected;
}

}  // namespace

PlanOptionsModel::PlanOptionsModel(const InstallPlan& plan, const PlanChoice& start, bool uninstall,
                                   unsigned excludedLanguages)
    : plan_(plan), start_(start), uninstall_(uninstall), excludedLanguages_(excludedLanguages),
      startSelection_(plan.initialSelection(start, uninstall)), selectionChoice_(start), selection_(startSelection_) {}

PlanChoice PlanOptionsModel::choiceFor(int language, const char* directory) const {
  PlanChoice choice = start_;
  choice.language = static_cast<uint32_t>(language);
  choice.installDirectory = directory ? directory : "";
  return choice;
}

const char* PlanOptionsModel::refusedDirectory(const char* directory) {
  if (knownFolders_ == nullptr || directory == nullptr) return nullptr;
  if (!isRefusedInstallFolder(directory, *knownFolders_)) return nullptr;
  refusal_ = refusedFolderMessage(directory);
  return refusal_.c_str();
}

const std::vector<Selection>& PlanOptionsModel::initialSelection(int language, const char* directory) const {
  PlanChoice choice = choiceFor(language, directory);
  if (choice.language != selectionChoice_.language || choice.installDirectory != selectionChoice_.installDirectory) {
    selection_ = plan_.initialSelection(choice, uninstall_);
    selectionChoice_ = choice;
  }
  return selection_;
}

void PlanOptionsModel::featureRow(int index, int language, const char* directory, FeatureRow& row) const {
  row = FeatureRow{};
  row.mark = FeatureMark::kNotSelected;
  if (index < 0 || static_cast<size_t>(index) >= plan_.featureCount()) return;
  const PlanFeature& feature = plan_.feature(static_cast<size_t>(index));
  package::Slice name = selectLanguageText(static_cast<uint32_t>(language), feature.name);
  size_t length = name.size < kFeatureNameSize - 1 ? name.size : kFeatureNameSize - 1;
  memcpy(row.name, name.data, length);
  row.name[length] = '\0';
  row.parent = feature.parent;
  row.mark = markOf(initialSelection(language, directory)[static_cast<size_t>(index)]);
}

bool PlanOptionsModel::runFileInformationPass(int language, const char* directory, const ScanControl& control) {
  ScanPassControl pass(control);
  return plan_.readInstalledFiles(choiceFor(language, directory), &installed_, pass);
}

std::vector<Selection> PlanOptionsModel::selectionOf(const bool* selected) const {
  std::vector<Selection> selection(plan_.featureCount(), kNotSelected);
  for (size_t i = 0; i < selection.size(); ++i) {
    if (selected[i]) selection[i] = startSelection_[i] == kFixed ? kFixed : kSelected;
  }
  return selection;
}

bool PlanOptionsModel::runStatusPass(const bool* selected, int language, const char* directory,
                                     const ScanControl& control, StatusSink& sink) {
  const std::vector<Selection> selection = selectionOf(selected);
  PlanStatus status;
  ScanPassControl pass(control);
  if (!plan_.computeStatus(choiceFor(language, directory), installed_, selection, &status, pass)) return false;
  bool outdated = false;
  for (size_t i = 0; i < status.features.size(); ++i) {
    const FeatureStatus& feature = status.features[i];
    sink.featureStatus(static_cast<int>(i), feature.sizeText.c_str(), texts::installerText(feature.stateText));
    if (selection[i] != kNotSelected && feature.stateText == kInstallerTextMustUpdate) outdated = true;
  }
  sink.diskSpace(status.diskSpaceText.c_str());
  selectedOutdated_.store(outdated);
  return true;
}

}  // namespace installer
