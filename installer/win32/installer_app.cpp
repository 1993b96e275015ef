#include "installer/win32/installer_app.h"

#include <commctrl.h>

#include <string>

#include "installer/core/startup_relaunch.h"
#include "installer/resource.h"
#include "installer/win32/progress_dialog.h"

namespace installer {
namespace {

INT_PTR CALLBACK initializingProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string longTemporaryFolder() {
  char path[MAX_PATH] = "";
  DWORD length = GetTempPathA(MAX_PATH, path);
  if (length == 0 || length >= MAX_PATH) return std::string();
  char longPath[MAX_PATH] = "";
  DWORD longLength = GetLongPathNameA(path, longPath, MAX_PATH);
  return longLength > 0 && longLength < MAX_PATH ? std::string(longPath, longLength) : std::string(path, length);
}

// The size of the file, or false when it cannot be opened.
bool ownImageSize(const char* path, uint64_t* size) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  bool known = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR);
  CloseHandle(file);
  *size = (static_cast<uint64_t>(high) << 32) | low;
  return known;
}

}  // namespace

bool CInstallerApp::relaunchFromTemporaryFolder(const char* commandLine) {
  char module[MAX_PATH] = "";
  DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder = longTemporaryFolder();
  if (length == 0 || length >= MAX_PATH || folder.empty()) return false;
  std::string copy = relaunchPath(folder);
  uint64_t size = 0;
  bool sizeKnown = ownImageSize(module, &size);
  if (!shouldRelaunch(module, copy, sizeKnown, size)) return false;
  if (!CopyFileA(module, copy.c_str(), FALSE)) return false;
  return WinExec(relaunchCommand(copy, commandLine).c_str(), SW_SHOW) >= 32;
}

int CInstallerApp::run(HINSTANCE instance, const char* commandLine) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  HWND box = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_INITIALIZING), GetDesktopWindow(),
                                initializingProc, 0);
  if (box != nullptr) {
    ShowWindow(box, SW_SHOW);
    UpdateWindow(box);
  }
  if (relaunchFromTemporaryFolder(commandLine)) {
    if (box != nullptr) DestroyWindow(box);
    return 0;
  }
  ProgressDialog dialog(instance, commandLine, box);
  int result = dialog.run();
  ExitProcess(static_cast<UINT>(result));
}

}  // namespace installer
