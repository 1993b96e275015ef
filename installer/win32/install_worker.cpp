#include "installer/win32/install_worker.h"

#include <memory>
#include <string>

#include "installer/core/acquire_package.h"
#include "installer/core/final_step.h"
#include "installer/core/install_request.h"
#include "installer/core/install_walk.h"
#include "installer/core/refused_folders.h"
#include "installer/core/unattended.h"
#include "installer/core/walk_failure.h"
#include "installer/core/languages.h"
#include "installer/core/plan_options_model.h"
#include "installer/core/system_code.h"
#include "installer/win32/options_dialog.h"
#include "installer/win32/final_step_system.h"
#include "installer/win32/progress_dialog.h"
#include "installer/win32/resource_language_filter.h"
#include "installer/win32/walk_ports_win32.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

constexpr int kRunAborted = -14;           // Cancel in the options dialog
constexpr int kRunNoOptionsDialog = -22;  // the dialog could not be made
// Names a file that receives the request the options dialog made (the program's tests
// read it; the run does not depend on it).
constexpr char kRequestFileVariable[] = "VELDSETUP_REQUEST_FILE";

// The plan the options dialog shows and the model it sees it through.
struct OptionsRun {
  OptionsRun(const RunState& state, const PlanChoice& start)
      : plan(state.featureLines, state.fileLines), model(plan, start, state.uninstallMode, state.excludedLanguages) {}
  InstallPlan plan;
  PlanOptionsModel model;
};

// The choice the dialog opens with: the language of the installation being removed or
// of the user's locale, this system, the header's directory (the existing
// installation's when uninstalling), the program files folder.
PlanChoice startingChoice(const RunState& state) {
  PlanChoice choice;
  choice.language = defaultLanguage(state.uninstallMode, state.commandLine.previousLanguage, GetUserDefaultLCID());
  choice.system = runningSystemCode();
  choice.installDirectory = state.uninstallMode ? state.commandLine.existingFolder : state.installDirectory;
  choice.programFiles = state.programFilesFolder;
  return choice;
}

std::string describeRequest(const InstallRequest& request) {
  std::string selection;
  for (Selection s : request.selection) selection += s == kFixed ? 'F' : s == kSelected ? 'S' : 'N';
  return platform::formatText("language=%u\r\ndirectory=%s\r\nselection=%s\r\nuninstallAll=%u\r\nupgradeWarning=%u\r\n",
                              request.choice.language, request.choice.installDirectory, selection,
                              request.uninstallAll ? 1u : 0u, request.upgradeWarning ? 1u : 0u);
}

void recordRequest(const InstallRequest& request) {
  char path[MAX_PATH];
  DWORD length = GetEnvironmentVariableA(kRequestFileVariable, path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  const std::string text = describeRequest(request);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// What the selected Features take on the disk once installed: the packaged sizes of
// their file lines that apply here (the uninstall entry's estimated size).
uint64_t selectedBytes(const InstallPlan& plan, const InstallRequest& request) {
  uint64_t bytes = 0;
  for (size_t i = 0; i < plan.fileCount(); ++i) {
    const PlanFile& file = plan.file(i);
    const uint32_t feature = file.line.feature;
    if (feature < request.selection.size() && request.selection[feature] != kNotSelected &&
        plan.applies(i, request.choice))
      bytes += file.line.size;
  }
  return bytes;
}

// The language filter through the entry points taken from the Package's unicows.dll.
class UnicowsLanguageFilter : public LanguageFilter {
 public:
  explicit UnicowsLanguageFilter(const UnicowsLibrary& library)
      : entries_{library.beginUpdateResource, library.updateResource, library.endUpdateResource} {}
  int filterResourceLanguages(const char* path, unsigned primaryLanguage) override {
    const ResourceFilterOutcome outcome = installer::filterResourceLanguages(path, primaryLanguage, entries_);
    error_ = outcome.systemError;
    return outcome.result;
  }
  uint32_t lastSystemError() override { return error_; }

 private:
  ResourceUpdateEntries entries_;
  uint32_t error_ = 0;
};

// An unattended run's information boxes (the upgrade warning) go to its log.
class LoggedBoxes : public WalkBoxes {
 public:
  explicit LoggedBoxes(RunLog& log) : log_(log) {}
  void showInformation(const std::string& text) override { log_.line(text); }

 private:
  RunLog& log_;
};

// The installation the user asked for: the walk over the Features, then the final
// step of an installation or of an uninstall.
int installRequested(ProgressDialog& dialog, const InstallPlan& plan, const InstallRequest& request) {
  recordRequest(request);
  RunState& state = dialog.state();
  WindowBoxes windowBoxes(dialog.window());
  LoggedBoxes loggedBoxes(dialog.log());
  WalkBoxes* boxes = dialog.unattended().unattended() ? static_cast<WalkBoxes*>(&loggedBoxes) : &windowBoxes;
  ChildProcessRunner programs;
  UnicowsLanguageFilter filter(dialog.library());
  WalkPorts ports = {&dialog.board(), boxes, &programs, &filter, nullptr};
  InstallQueues queues;
  int code = InstallWalk(plan, request, state, ports).run(&queues);
  if (code != kWalkDone) return code;
  dialog.board().setStatus(kInstallerTextFinal);
  WindowsFinalStepSystem system;
  if (request.uninstallAll) {
    finishUninstall(state, queues, system);
  } else {
    InstallChoices choices;
    choices.language = request.choice.language;
    choices.installedBytes = selectedBytes(plan, request);
    code = finishInstallation(state, queues, choices, system);
    if (code != 0) {
      removeWorkFolder(state);
      return code;
    }
  }
  removeWorkFolder(state);
  dialog.reboot = queues.restartNeeded;
  dialog.board().setCurrentBar(100);
  dialog.board().setTotalBar(100);
  dialog.board().setStatus(kInstallerTextDone);
  return kRunDone;
}

// An unattended run's request, without the dialog: the folder and language of the
// command line or the defaults, the initial selection (installed Features kept), and
// everything removed when uninstalling. A folder an installation must not take ends the
// run before anything is installed.
int installUnattended(ProgressDialog& dialog) {
  RunState& state = dialog.state();
  const UnattendedOptions& options = dialog.unattended();
  PlanChoice choice = startingChoice(state);
  if (!options.directory.empty() && !state.uninstallMode) choice.installDirectory = options.directory;
  if (options.language != 0 && !state.uninstallMode) {
    // A language the Package does not offer leaves the default in force.
    for (size_t row = 0; row < kOfferedLanguageCount; ++row)
      if (kOfferedLanguages[row].code == options.language && languageOffered(state.excludedLanguages, static_cast<int>(row)))
        choice.language = options.language;
  }
  WindowsFinalStepSystem folders;
  if (!state.uninstallMode && isRefusedInstallFolder(choice.installDirectory, folders)) {
    state.errorMessage = refusedFolderMessage(choice.installDirectory);
    return kRunRefusedFolder;
  }
  // Kept until the process ends, as the dialog's plan is.
  InstallPlan* plan = new InstallPlan(state.featureLines, state.fileLines);
  InstallRequest request;
  request.choice = choice;
  request.selection = plan->initialSelection(choice, state.uninstallMode);
  request.uninstallAll = state.uninstallMode;
  state.installDirectory = choice.installDirectory;
  return installRequested(dialog, *plan, request);
}

// The options dialog over the plan of the acquired file list; its answer goes on to
// the install walk.
int showOptionsAndInstall(ProgressDialog& dialog) {
  if (dialog.unattended().unattended()) return installUnattended(dialog);
  RunState& state = dialog.state();
  dialog.board().setStatus(kInstallerTextWaitingChoice);
  dialog.board().setTotalBar(10);
  std::unique_ptr<OptionsRun> run(new OptionsRun(state, startingChoice(state)));
  const int features = run->model.featureCount();
  std::unique_ptr<bool[]> selected(new bool[features > 0 ? features : 1]());
  OptionsChoice options = {};
  options.selected = selected.get();
  // The folders an installation must not take, asked when Install is pressed; kept
  // with the plan (see below) for a scanner that outlasts the dialog.
  static WindowsFinalStepSystem knownFolders;
  run->model.setKnownFolders(&knownFolders);
  INT_PTR answer = runOptionsDialog(GetModuleHandleA(nullptr), dialog.window(), run->model, options);
  if (answer != IDOK) {
    // A scanner pass that outlasted the dialog's wait may still read the plan: it stays
    // until the process ends, which follows the end of the run.
    run.release();
    if (answer == IDCANCEL) {
      state.errorMessage = texts::installerText(kInstallerTextAborted);
      return kRunAborted;
    }
    state.systemError = GetLastError();
    state.errorMessage = texts::installerText(kInstallerTextNoMemory);
    return kRunNoOptionsDialog;
  }
  InstallRequest request;
  request.choice = run->model.choiceFor(options.language, options.directory);
  request.selection = run->model.selectionOf(options.selected);
  request.uninstallAll = options.uninstallAll;
  request.upgradeWarning = !options.uninstallAll && run->model.selectedFeatureOutdated();
  state.installDirectory = request.choice.installDirectory;
  return installRequested(dialog, run->plan, request);
}

}  // namespace

DWORD WINAPI installWorker(void* parameter) {
  ProgressDialog& dialog = *static_cast<ProgressDialog*>(parameter);
  WindowQuestions questions(dialog.window(), dialog.unattended().unattended());
  AcquirePorts ports = {&dialog.board(), &questions, &dialog.library(), makeWebSource};
  int code = PackageAcquisition(dialog.state(), ports).run();
  dialog.finish(code != 0 ? code : showOptionsAndInstall(dialog));
  return 0;
}

}  // namespace installer
