/*
 * Carries out the last step of a run, expanding "<InstallDir>" paths from the run state and
 * sending everything beyond files through FinalStepSystem. An installation writes the installer
 * copy first and stops if that fails. It then runs the queued launches, removes and makes
 * shortcuts, writes the uninstall key and keeps the two Package files, in that order. An uninstall
 * deletes those files and the copy, sweeps the folder, removes shortcuts and deletes the key.
 */
#include "installer/core/final_step.h"

#include "installer/core/folder_tree.h"
#include "installer/core/installed_copy.h"
#include "installer/core/placeholders.h"
#include "installer/core/shortcut_files.h"
#include "installer/core/uninstall_entry.h"
#include "platform/platform.h"

namespace installer {
namespace {

constexpr char kInstalledCopy[] = "<InstallDir>veldsetup.exe";
constexpr char kInstinfo[] = "<InstallDir>instinfo.txt";
constexpr char kFilelist[] = "<InstallDir>filelist.zip";

// The path with the run's placeholders expanded; empty when it does not fit.
std::string expanded(const RunState& state, const char* path) {
  char out[platform::kMaxPath];
  PlaceholderValues values = {state.installDirectory.c_str(), state.programFilesFolder.c_str()};
  // An expansion that does not fit in kMaxPath gives an empty string, which the callers treat as
  // no path.
  return expandPlaceholders(path, values, out) ? std::string(out) : std::string();
}

// The installation folder, expanded, without a final backslash except a drive root's
// (whose meaning would change without it).
std::string installFolder(const RunState& state) {
  std::string folder = expanded(state, "<InstallDir>");
  // Example: "C:\Apps\Veld\" becomes "C:\Apps\Veld", while "C:\" keeps its backslash because a
  // colon precedes it.
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
  return folder;
}

void writeKept(const std::string& path, const FileBuffer& buffer) {
  if (path.empty()) return;
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareNone, &file) != 0) return;
  // An empty buffer counts as written without a write call. A failed write or close deletes the
  // file, so no partial file is left.
  bool written = buffer.empty() || platform::fileWrite(file, buffer.data(), buffer.size()) == 0;
  if (platform::fileClose(file) != 0 || !written) platform::fileDelete(path.c_str());
}

UninstallFacts factsOf(const RunState& state, const InstallChoices& choices) {
  UninstallFacts facts;
  facts.product = state.product;
  facts.version = state.version;
  facts.company = state.company;
  facts.installDirectory = state.installDirectory;
  facts.installFolder = installFolder(state);
  facts.installedCopy = expanded(state, kInstalledCopy);
  facts.language = choices.language;
  facts.installedBytes = choices.installedBytes;
  return facts;
}

void deleteFile(const std::string& path) {
  if (!path.empty()) platform::fileDelete(path.c_str());
}

}  // namespace

int finishInstallation(RunState& state, const InstallQueues& queues, const InstallChoices& choices,
                       FinalStepSystem& system) {
  const std::string copy = expanded(state, kInstalledCopy);
  // When the path does not expand, the unexpanded constant is passed instead of an empty path.
  int code = writeInstalledCopy(state, copy.empty() ? std::string(kInstalledCopy) : copy);
  if (code != 0) return code;
  // Each launch is started and waited for before any shortcut is touched. Its command line is the
  // file line's name, a blank and the expanded parameters.
  for (const LaunchRequest& launch : queues.launches) system.launchAndWait(launch.program, launch.name + " " + launch.parameters);
  // Removals run in a first pass and creations in a second, so a removal cannot undo a link made
  // in the same run.
  for (const ShortcutRequest& shortcut : queues.shortcuts) {
    if (!shortcut.create) removeShortcut(shortcut, system);
  }
  for (const ShortcutRequest& shortcut : queues.shortcuts) {
    if (shortcut.create) makeShortcut(shortcut, system);
  }
  UninstallFacts facts = factsOf(state, choices);
  system.writeUninstallKey(uninstallKeyName(state.product, state.version), uninstallValues(facts));
  // An empty expansion makes writeKept do nothing.
  writeKept(expanded(state, kInstinfo), state.instinfo);
  writeKept(expanded(state, kFilelist), state.filelist);
  return 0;
}

void finishUninstall(RunState& state, const InstallQueues& queues, FinalStepSystem& system) {
  for (const char* name : {kInstinfo, kFilelist}) deleteFile(expanded(state, name));
  // The installed copy may still be running: an unattended uninstall started from it
  // waits there for its copy in the temporary folder. A running program can be moved,
  // not deleted; left in place it would keep the folder.
  const std::string copy = expanded(state, kInstalledCopy);
  if (!copy.empty() && platform::fileDelete(copy.c_str()) != 0) system.moveAsideUntilRestart(copy);
  const std::string folder = installFolder(state);
  // A folder that isRefusedInstallFolder rejects is never swept, even if it is empty.
  if (!isRefusedInstallFolder(folder, system)) removeEmptiedTree(folder);
  // Only the shortcuts queued for removal are handled here; creation requests are ignored.
  for (const ShortcutRequest& shortcut : queues.shortcuts) {
    if (!shortcut.create) removeShortcut(shortcut, system);
  }
  system.deleteUninstallKey(uninstallKeyName(state.product, state.version));
}

}  // namespace installer
