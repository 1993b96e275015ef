// A Windows program that runs the last step of an installation and of an uninstall
// with the real shell links, processes and registry, for final_step_wine.py to check
// from outside. A windows program, so that it receives its command line as the
// installer does. Modes (results go to files: a windows program has no console):
//   folders OUT               the programs and desktop folders, one a line
//   install DIR MARKER        the installation's last step into DIR
//   uninstall DIR             the uninstall's last step for DIR
//   mark FILE WORD            appends WORD and a line end to FILE (the launched program)
//   refused OUT FOLDER...     "1" or "0" and the folder, a line each
//   short OUT PATH            the short name of PATH
//   start-uninstall           starts the registered uninstall command and waits
//   /uninstall=...            what the installer reads from such a command line goes
//                             to read_back.txt in the folder it names
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "installer/core/command_line.h"
#include "installer/core/final_step.h"
#include "installer/core/uninstall_entry.h"
#include "installer/win32/final_step_system.h"

namespace {

using installer::InstallQueues;
using installer::ShortcutRequest;

constexpr char kProduct[] = "VeldFinalCheck";
constexpr char kVersion[] = "1.0";

bool writeText(const std::string& path, const std::string& text, bool append = false) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (append) SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
  CloseHandle(file);
  return ok;
}

std::string ownPath() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

installer::RunState stateFor(const char* folder) {
  installer::RunState state;
  state.ownPath = ownPath();
  state.product = kProduct;
  state.version = kVersion;
  state.company = "Veld Test";
  state.installDirectory = folder;
  state.programFilesFolder = "C:\\Program Files";
  return state;
}

ShortcutRequest shortcut(const char* title, const char* first, const char* second, bool create,
                         const std::string& target) {
  ShortcutRequest s;
  s.title = title;
  s.firstFolder = first;
  s.secondFolder = second;
  s.programMenu = s.desktop = true;
  s.create = create;
  s.target = target;
  return s;
}

int install(const char* folder, const char* marker) {
  installer::RunState state = stateFor(folder);
  state.instinfo.allocate(9);
  memcpy(state.instinfo.data(), "VELDSETUP", 9);
  state.filelist.allocate(4);
  memcpy(state.filelist.data(), "PK\5\6", 4);
  InstallQueues queues;
  const std::string self = ownPath();
  queues.launches = {{self, "driver", std::string("mark \"") + marker + "\" first"},
                     {self, "driver", std::string("mark \"") + marker + "\" second"}};
  const std::string installed = std::string(folder) + "\\veldsetup.exe";
  queues.shortcuts = {shortcut("Check App", "Veld Final", "Check", true, installed),
                      shortcut("Old Check", "Veld Final", "Old", false, installed)};
  installer::InstallChoices choices;
  choices.language = 5;
  choices.installedBytes = 3 * 1024 * 1024 + 1;
  installer::WindowsFinalStepSystem system;
  return installer::finishInstallation(state, queues, choices, system) == 0 ? 0 : 2;
}

int uninstall(const char* folder) {
  installer::RunState state = stateFor(folder);
  InstallQueues queues;
  queues.shortcuts = {shortcut("Check App", "Veld Final", "Check", false, "")};
  installer::WindowsFinalStepSystem system;
  installer::finishUninstall(state, queues, system);
  return 0;
}

int folders(const char* out) {
  installer::WindowsFinalStepSystem system;
  return writeText(out, system.shellFolder(system.kProgramsFolder) + "\n" + system.shellFolder(system.kDesktopFolder) +
                            "\n")
             ? 0
             : 2;
}

int refused(const char* out, int count, char** folders) {
  installer::WindowsFinalStepSystem system;
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += installer::isRefusedInstallFolder(folders[i], system) ? "1 " : "0 ";
    lines += std::string(folders[i]) + "\n";
  }
  return writeText(out, lines) ? 0 : 2;
}

// Starts the registered uninstall command as Windows' list of programs does: the whole
// text as the command line, no program name apart.
int startUninstall() {
  const std::string key = std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                          installer::uninstallKeyName(kProduct, kVersion);
  char command[1024] = "";
  DWORD size = sizeof command;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return 3;
  LONG read = RegQueryValueExA(handle, "UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size);
  RegCloseKey(handle);
  if (read != ERROR_SUCCESS) return 3;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 4;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  installer::CommandLine line = installer::parseCommandLine(commandLine);
  if (line.uninstall) {
    return writeText(line.existingFolder + "\\read_back.txt",
                     std::to_string(line.previousLanguage) + "\n" + line.existingFolder + "\n")
               ? 0
               : 2;
  }
  const int argc = __argc;
  char** argv = __argv;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "folders" && argc == 3) return folders(argv[2]);
  if (mode == "install" && argc == 4) return install(argv[2], argv[3]);
  if (mode == "uninstall" && argc == 3) return uninstall(argv[2]);
  if (mode == "mark" && argc == 4) return writeText(argv[2], std::string(argv[3]) + "\n", true) ? 0 : 2;
  if (mode == "refused" && argc >= 3) return refused(argv[2], argc - 3, argv + 3);
  if (mode == "start-uninstall") return startUninstall();
  if (mode == "short" && argc == 4) {
    char name[MAX_PATH] = "";
    DWORD length = GetShortPathNameA(argv[3], name, sizeof name);
    return length > 0 && length < sizeof name && writeText(argv[2], name) ? 0 : 2;
  }
  return 1;
}
