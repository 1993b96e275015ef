// The options dialog's view of the install plan: the Feature rows with their names in
// the chosen language, indentation by parent and initial marks, and the scanner's two
// passes (what is installed, then each Feature's size and state and the disk space the
// selection needs) as the plan computes them.
//
// The plan and the model stay put while the dialog's scanner may run: the passes run on
// the scanner's thread, the rows are read on the dialog's thread before it starts.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "installer/core/install_plan.h"
#include "installer/core/options_model.h"
#include "installer/core/refused_folders.h"

namespace installer {

class PlanOptionsModel : public OptionsModel {
 public:
  // `start` is the choice the dialog opens with: the default language, the running
  // system, the installation directory and the program files folder.
  PlanOptionsModel(const InstallPlan& plan, const PlanChoice& start, bool uninstall, unsigned excludedLanguages);

  bool uninstallMode() const override { return uninstall_; }
  unsigned excludedLanguageMask() const override { return excludedLanguages_; }
  int defaultLanguage() const override { return static_cast<int>(start_.language); }
  const char* initialDirectory() const override { return start_.installDirectory.c_str(); }
  // With the system's folders set, a drive root, a system folder or a user's own
  // folders are refused (an uninstall would sweep them); without, every folder is taken.
  void setKnownFolders(KnownFolders* folders) { knownFolders_ = folders; }
  const char* refusedDirectory(const char* directory) override;

  int featureCount() const override { return static_cast<int>(plan_.featureCount()); }
  void featureRow(int index, int language, const char* directory, FeatureRow& row) const override;

  bool runFileInformationPass(int language, const char* directory, const ScanControl& control) override;
  bool runStatusPass(const bool* selected, int language, const char* directory, const ScanControl& control,
                     StatusSink& sink) override;

  // The choice for a language and directory the dialog reports, on this system.
  PlanChoice choiceFor(int language, const char* directory) const;
  // The plan's selection for the dialog's flags (one per Feature): fixed Features stay fixed.
  std::vector<Selection> selectionOf(const bool* selected) const;
  // The last finished status pass found a selected Feature that must be updated.
  bool selectedFeatureOutdated() const { return selectedOutdated_.load(); }

 private:
  const std::vector<Selection>& initialSelection(int language, const char* directory) const;

  const InstallPlan& plan_;
  const PlanChoice start_;
  const bool uninstall_;
  const unsigned excludedLanguages_;
  // The initial selection at the start choice: its fixed Features are always
  // installed. Set once, read by both threads.
  const std::vector<Selection> startSelection_;
  // The initial selection for the language and directory it was last asked for (the
  // dialog asks once per row with the same ones).
  mutable PlanChoice selectionChoice_;
  mutable std::vector<Selection> selection_;
  std::vector<InstalledFile> installed_;  // the first pass's result, for the second
  std::atomic<bool> selectedOutdated_{false};
  KnownFolders* knownFolders_ = nullptr;
  std::string refusal_;
};

}  // namespace installer
