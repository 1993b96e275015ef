// The program's start: the "Initializing" box, the relaunch of a copy from the
// temporary folder, and otherwise the progress window that runs the installation.
#pragma once
#include <windows.h>

namespace installer {

class CInstallerApp {
 public:
  // Returns the process's exit code: 0 after starting the copy, else the run's result.
  int run(HINSTANCE instance, const char* commandLine);

 private:
  // True when a copy in the temporary folder was started and this process should end.
  bool relaunchFromTemporaryFolder(const char* commandLine);
};

}  // namespace installer
