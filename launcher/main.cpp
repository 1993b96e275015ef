// setup: starts the veldsetup.exe that lies in its own folder and ends at once with
// code 0, whatever became of the start. No window, no arguments passed on.
#include <windows.h>

namespace {

const char kInstallerName[] = "\\veldsetup.exe";

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // No path, or one cut at the buffer's end (XP leaves it unterminated then): any
  // name built from it could be another program's.
  if (length == 0 || length >= MAX_PATH) return 0;
  DWORD folder = length;
  while (folder > 0 && path[folder - 1] != '\\') --folder;
  if (folder == 0) return 0;
  --folder;  // the backslash itself is cut off

  // Quoted: without quotes a folder name with spaces ("C:\My Apps\x") lets the system
  // start the first match of "C:\My.exe" and the like instead.
  char command[1 + MAX_PATH + sizeof kInstallerName + 1];
  DWORD at = 0;
  command[at++] = '"';
  for (DWORD i = 0; i < folder; ++i) command[at++] = path[i];
  for (DWORD i = 0; kInstallerName[i] != 0; ++i) command[at++] = kInstallerName[i];
  command[at++] = '"';
  command[at] = 0;
  WinExec(command, SW_SHOW);
  return 0;
}
