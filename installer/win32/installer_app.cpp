/*
 * Program start: reads the switches, shows the "Initializing" box unless the run is silent, and
 * tries to relaunch a copy of itself from the temporary folder. Otherwise it takes the
 * one-installation mutex and runs the progress dialog, ending the process with the dialog's
 * result. The relaunch comes before the mutex, so a process that hands over to its copy never
 * holds the mutex itself.
 */
#include "installer/win32/installer_app.h"

#include <commctrl.h>

#include <string>

#include "installer/core/startup_relaunch.h"
#include "installer/resource.h"
#include "installer/win32/progress_dialog.h"
#include "installer/win32/run_log.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

// Returns TRUE only for WM_INITDIALOG and FALSE for everything else, which leaves all other
// messages to default handling.
INT_PTR CALLBACK initializingProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string longTemporaryFolder() {
  char path[MAX_PATH] = "";
  DWORD length = GetTempPathA(MAX_PATH, path);
  if (length == 0 || length >= MAX_PATH) return std::string();
  char longPath[MAX_PATH] = "";
  DWORD longLength = GetLongPathNameA(path, longPath, MAX_PATH);
  // Falls back to the short form when the long-name lookup fails or does not fit.
  return longLength > 0 && longLength < MAX_PATH ? std::string(longPath, longLength) : std::string(path, length);
}

// The size of the file, or false when it cannot be opened.
bool ownImageSize(const char* path, uint64_t* size) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  // INVALID_FILE_SIZE can also be a real low word of a large file; it is an error only when
  // GetLastError reports one.
  bool known = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR);
  CloseHandle(file);
  *size = (static_cast<uint64_t>(high) << 32) | low;
  return known;
}

// Starts the copy and waits for it to end; its exit code is this process's.
bool runCopyAndWait(const std::string& command, DWORD* exitCode) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string line = command;
  // With a null application name, the first token of the command line names the program to start.
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  // An unreadable exit code is reported as kExitFailed.
  if (!GetExitCodeProcess(process.hProcess, exitCode)) *exitCode = kExitFailed;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// One installation at a time: an unattended run that finds another one running ends
// with Windows' code for it. The mutex is held until the process ends.
bool anotherInstallationRunning() {
  // The "Global\" name reaches across sessions; when it cannot be made, the local name is tried
  // instead.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "Global\\VeldSetupInstallation");
  if (mutex == nullptr) mutex = CreateMutexA(nullptr, FALSE, "VeldSetupInstallation");
  // GetLastError is read right after the call; ERROR_ALREADY_EXISTS means another process had
  // created the mutex.
  return mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

bool CInstallerApp::relaunchFromTemporaryFolder(const char* commandLine, const UnattendedOptions& options,
                                                DWORD* copyExit) {
  char module[MAX_PATH] = "";
  DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder = longTemporaryFolder();
  if (length == 0 || length >= MAX_PATH || folder.empty()) return false;
  std::string copy = relaunchPath(folder);
  uint64_t size = 0;
  bool sizeKnown = ownImageSize(module, &size);
  if (!shouldRelaunch(module, copy, sizeKnown, size)) return false;
  // FALSE lets the copy overwrite an existing file of the same name.
  if (!CopyFileA(module, copy.c_str(), FALSE)) return false;
  const std::string command = relaunchCommand(copy, commandLine);
  if (options.unattended()) return runCopyAndWait(command, copyExit);
  // An interactive run does not wait for the copy; WinExec reports success with a value of 32 or
  // more.
  return WinExec(command.c_str(), SW_SHOW) >= 32;
}

int CInstallerApp::run(HINSTANCE instance, const char* commandLine) {
  const SwitchReading switches = readSwitches(commandLine);
  const UnattendedOptions& options = switches.options;
  if (!switches.valid) {
    // Nobody may be there to read a box when the line asked for silence.
    if (!options.silent && !options.passive) {
      MessageBoxA(nullptr, platform::formatText(texts::installerText(kInstallerTextBadSwitch), switches.refused).c_str(),
                  "VeldSetup", MB_OK | MB_ICONSTOP);
    }
    return kExitBadCommandLine;
  }
  // Registers the progress bar class before any dialog that uses one is made.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  HWND box = nullptr;
  if (!options.silent) {
    box = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_INITIALIZING), GetDesktopWindow(), initializingProc, 0);
    if (box != nullptr) {
      ShowWindow(box, SW_SHOW);
      UpdateWindow(box);
    }
  }
  DWORD copyExit = 0;
  if (relaunchFromTemporaryFolder(commandLine, options, &copyExit)) {
    if (box != nullptr) DestroyWindow(box);
    // An interactive run ends with 0 while its copy keeps running.
    return options.unattended() ? static_cast<int>(copyExit) : 0;
  }
  // The mutex is taken in every run, but only an unattended run stops when another installation
  // holds it.
  const bool busy = anotherInstallationRunning();
  if (busy && options.unattended()) {
    if (box != nullptr) DestroyWindow(box);
    RunLog log;
    if (!options.logFile.empty() && log.open(options.logFile))
      log.line(platform::formatText("%s - %d (exit code %u)", texts::installerText(kInstallerTextAlreadyRunning),
                                    kRunAlreadyRunning, static_cast<unsigned>(kExitAlreadyRunning)));
    return kExitAlreadyRunning;
  }
  ProgressDialog dialog(instance, switches.rest, box, options);
  int result = dialog.run();
  // ExitProcess ends the process here, so run never returns to its caller on this path.
  ExitProcess(static_cast<UINT>(result));
}

}  // namespace installer
