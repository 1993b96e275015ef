// Unattended installs: the switches an administrator writes before the rest of the
// installer's command line, and the process exit code that says how the run went.
// Without a switch the installer behaves exactly as an interactive run.
//
//   /silent       no window and no box: default folder, default language, the initial
//                 selection with installed Features kept; the uninstall question is
//                 answered yes
//   /passive      the same choices, with the progress window shown
//   /dir=PATH     the installation folder (quotes around PATH or around the switch)
//   /lang=CODE    the installer's language code (1 English, 5 French, ...)
//   /log=FILE     status lines and the result with its code and text, appended
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

struct UnattendedOptions {
  bool silent = false;
  bool passive = false;
  std::string directory;  // empty: the header's folder
  uint32_t language = 0;  // 0: the default language rule
  std::string logFile;    // empty: no log

  bool unattended() const { return silent || passive; }
};

struct SwitchReading {
  UnattendedOptions options;
  const char* rest = "";  // the command line after the switches (the uninstall form, if any)
  bool valid = true;      // false: an unknown switch or a switch without its value
  std::string refused;    // the switch that was not understood, as written
};

// Reads the switches at the start of `commandLine`; "/uninstall=" and anything that is
// not a switch end them.
SwitchReading readSwitches(const char* commandLine);

// Windows' standard exit codes, where one fits; package managers map only those.
enum ExitCode : uint32_t {
  kExitDone = 0,
  kExitAccessDenied = 5,          // no right to write the folder or the registry
  kExitOutOfMemory = 8,
  kExitFileInUse = 32,            // a file to replace is held open by a program
  kExitInvalidFolder = 87,        // a refused installation folder
  kExitDiskFull = 112,
  kExitCancelled = 1602,          // the user cancelled
  kExitFailed = 1603,             // any other failure: the log gives the installer's own code
  kExitAlreadyRunning = 1618,     // another installation is running
  kExitPackageInvalid = 1620,     // the Package's files are missing or damaged
  kExitBadCommandLine = 1639,     // a switch that is not understood
  kExitRestartNeeded = 3010,      // done; the installation needs a restart
};

// The run's own result (1 done, a negative code on failure), the system error recorded
// with it (0 when none), and whether a file asked for a restart.
uint32_t exitCodeFor(int runResult, uint32_t systemError, bool restartNeeded);

// The code that a refused installation folder ends a run with.
constexpr int kRunRefusedFolder = -701;
// The code of a run that found another installation running.
constexpr int kRunAlreadyRunning = -702;

}  // namespace installer
