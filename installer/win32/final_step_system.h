// The last step's Windows side: the shell's folders, shell links through the shell
// link object, child processes waited for, and the uninstall entry under
// HKEY_LOCAL_MACHINE.
#pragma once
#include "installer/core/final_step_system.h"

namespace installer {

class WindowsFinalStepSystem : public FinalStepSystem {
 public:
  std::string shellFolder(ShellFolder which) override;
  bool makeShortcut(const std::string& linkPath, const std::string& target) override;
  bool launchAndWait(const std::string& program, const std::string& commandLine) override;
  bool writeUninstallKey(const std::string& keyName, const std::vector<RegistryValue>& values) override;
  void deleteUninstallKey(const std::string& keyName) override;
  bool moveAsideUntilRestart(const std::string& path) override;
  std::vector<std::string> protectedFolders() override;
  std::vector<std::string> otherForms(const std::string& folder) override;
};

}  // namespace installer
