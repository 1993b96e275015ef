// The program's start: the "Initializing" box, the relaunch of a copy from the
// temporary folder, and otherwise the progress window that runs the installation.
#pragma once
#include <windows.h>

#include "installer/core/unattended.h"

namespace installer {

class CInstallerApp {
 public:
  // Returns the process's exit code: 0 after starting the copy, else the run's result.
  int run(HINSTANCE instance, const char* commandLine);

 private:
  // True when a copy in the temporary folder was started and this process should end.
  // An unattended run waits for the copy and takes its exit code (*copyExit), so that
  // whoever started it learns how the installation went.
  bool relaunchFromTemporaryFolder(const char* commandLine, const UnattendedOptions& options, DWORD* copyExit);
};

}  // namespace installer
