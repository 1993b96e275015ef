// setup: starts the veldsetup.exe that lies in its own folder and ends at once with
// code 0, whatever became of the start. No window, no arguments passed on.
#include <windows.h>
#include <shellapi.h>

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

  // Through the shell: veldsetup.exe asks for administrator rights in its manifest, and
  // only the shell starts such a program from a process that does not have them (it
  // asks the user); WinExec and CreateProcess fail there. The shell takes the path as
  // one name, blanks included.
  char program[MAX_PATH + sizeof kInstallerName];
  lstrcpynA(program, path, static_cast<int>(folder) + 1);
  lstrcatA(program, kInstallerName);
  SHELLEXECUTEINFOA start = {};
  start.cbSize = sizeof start;
  start.fMask = SEE_MASK_FLAG_NO_UI;  // a missing veldsetup.exe ends silently
  start.lpVerb = "open";
  start.lpFile = program;
  start.nShow = SW_SHOW;
  ShellExecuteExA(&start);
  return 0;
}
