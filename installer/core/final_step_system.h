// What the last step of an installation or an uninstall needs from Windows beyond
// files and folders (those go through platform/): the shell's folders, shell links,
// child processes, the uninstall entry in the registry, and the folders no
// installation may take. The program gives the real one (installer/win32/final_step_system.h); tests give fakes.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "installer/core/refused_folders.h"

namespace installer {

// A value of the uninstall entry: a text, or a number stored as a DWORD.
struct RegistryValue {
  std::string name;
  std::string text;
  uint32_t number = 0;
  bool isNumber = false;
};

class FinalStepSystem : public KnownFolders {
 public:
  virtual ~FinalStepSystem() = default;

  enum ShellFolder { kProgramsFolder, kDesktopFolder };
  // The folder's path without a final backslash; empty when the shell names none.
  virtual std::string shellFolder(ShellFolder which) = 0;
  // Saves a shell link at `linkPath` that starts `target`; false when it could not.
  virtual bool makeShortcut(const std::string& linkPath, const std::string& target) = 0;
  // Starts `program` with `commandLine` and waits until it ends; false when it could
  // not be started.
  virtual bool launchAndWait(const std::string& program, const std::string& commandLine) = 0;
  // Creates (or opens) the key under the machine's uninstall entries and writes the
  // values; false when the key could not be created.
  virtual bool writeUninstallKey(const std::string& keyName, const std::vector<RegistryValue>& values) = 0;
  // Deletes that key with its sub-keys.
  virtual void deleteUninstallKey(const std::string& keyName) = 0;
  // Takes a file that cannot be deleted now (a program still running from it) out of
  // its folder, to be deleted at the next restart; false when it cannot be moved.
  virtual bool moveAsideUntilRestart(const std::string& path) = 0;
};

}  // namespace installer
