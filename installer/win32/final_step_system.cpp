/*
 * Windows side of the final install step: it resolves shell folder paths, writes shell links
 * through the COM shell link object, runs a child program to its end, and writes or deletes an
 * entry under the machine's uninstall key. It can also move a file into the temporary folder and
 * have it deleted at the next restart. It lists the folders an installation must not take, each
 * with its long and link-followed forms. specialFolder serves both shellFolder and
 * protectedFolders, and appendOtherForms serves both protectedFolders and otherForms.
 */
#include "installer/win32/final_step_system.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "platform/platform.h"

namespace installer {
namespace {

// The trailing backslash lets a key name be appended directly, so a key name "X" opens the
// "Uninstall\X" subkey.
constexpr char kUninstallKeys[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Returns "" when the shell cannot resolve the folder, and never creates it. One trailing
// backslash is dropped only past three characters, so "C:\" stays as it is while "C:\Foo\" becomes
// "C:\Foo".
std::string specialFolder(int csidl) {
  char path[MAX_PATH] = "";
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) return std::string();
  std::string folder = path;
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The folder's long name (GetLongPathNameA, from Windows 98 and 2000 on, looked up at
// run time) and its name with links followed; those that differ from it.
void appendOtherForms(const std::string& folder, std::vector<std::string>& out) {
  typedef DWORD(WINAPI * LongPathFunction)(LPCSTR, LPSTR, DWORD);
  // Static, so the lookup runs once per process; a null pointer means the long form is skipped.
  static LongPathFunction longPath = reinterpret_cast<LongPathFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetLongPathNameA")));
  char buffer[MAX_PATH * 4];
  if (longPath != nullptr) {
    DWORD length = longPath(folder.c_str(), buffer, sizeof buffer);
    // A result at or above the buffer size is the size the call needed, not a path, so it is
    // dropped; only forms that differ from the input, compared case-sensitively, are added.
    if (length > 0 && length < sizeof buffer && folder != buffer) out.push_back(buffer);
  }
  // This call's zero result is taken as success here.
  if (platform::finalPath(folder.c_str(), buffer, sizeof buffer) == 0 && folder != buffer) out.push_back(buffer);
}

}  // namespace

std::string WindowsFinalStepSystem::shellFolder(ShellFolder which) {
  // Any value other than kProgramsFolder gives the desktop.
  return specialFolder(which == kProgramsFolder ? CSIDL_PROGRAMS : CSIDL_DESKTOP);
}

bool WindowsFinalStepSystem::makeShortcut(const std::string& linkPath, const std::string& target) {
  wchar_t widePath[MAX_PATH];
  // IPersistFile::Save takes a wide path; a link path that does not fit in MAX_PATH wide
  // characters fails here, before COM is touched.
  if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH) == 0) return false;
  // S_FALSE (already initialised on this thread) also counts as success and also needs the
  // matching CoUninitialize below.
  const HRESULT initialised = CoInitialize(nullptr);
  bool saved = false;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->SetPath(target.c_str())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      saved = SUCCEEDED(file->Save(widePath, TRUE));
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(initialised)) CoUninitialize();
  return saved;
}

bool WindowsFinalStepSystem::launchAndWait(const std::string& program, const std::string& commandLine) {
  std::string line = commandLine;  // CreateProcessA may write into it
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Opens the key, or creates it when it is missing; values already there under the same names are
// overwritten.
bool WindowsFinalStepSystem::writeUninstallKey(const std::string& keyName, const std::vector<RegistryValue>& values) {
  HKEY key = nullptr;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, (kUninstallKeys + keyName).c_str(), &key) != ERROR_SUCCESS) return false;
  for (const RegistryValue& value : values) {
    if (value.isNumber) {
      DWORD number = value.number;
      RegSetValueExA(key, value.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    } else {
      // The size counts the terminating null, as REG_SZ data carries it.
      RegSetValueExA(key, value.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                     static_cast<DWORD>(value.text.size() + 1));
    }
  }
  RegCloseKey(key);
  // The result tells only whether the key could be created or opened.
  return true;
}

void WindowsFinalStepSystem::deleteUninstallKey(const std::string& keyName) {
  // SHDeleteKeyA removes the key with all its subkeys; its result is not passed on, so a key that
  // is already gone is not reported.
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, (kUninstallKeys + keyName).c_str());
}

bool WindowsFinalStepSystem::moveAsideUntilRestart(const std::string& path) {
  char folder[MAX_PATH], aside[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  // GetTempPathA returns the length without the null; MAX_PATH or more means the path did not fit.
  // A unique value of 0 makes GetTempFileNameA create the file.
  if (length == 0 || length >= MAX_PATH || !GetTempFileNameA(folder, "vld", 0, aside)) return false;
  // The name is made as an empty file: the move replaces it.
  if (!MoveFileExA(path.c_str(), aside, MOVEFILE_REPLACE_EXISTING)) {
    // Removes the empty placeholder so a failed move leaves nothing behind.
    DeleteFileA(aside);
    return false;
  }
  // A null destination together with DELAY_UNTIL_REBOOT schedules deletion at restart; the result
  // is not checked, so true means only that the file was moved.
  MoveFileExA(aside, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return true;
}

std::vector<std::string> WindowsFinalStepSystem::protectedFolders() {
  std::vector<std::string> folders;
  char buffer[MAX_PATH];
  if (GetWindowsDirectoryA(buffer, sizeof buffer)) folders.push_back(buffer);
  if (GetSystemDirectoryA(buffer, sizeof buffer)) folders.push_back(buffer);
  // GetTempPathA's path ends in a backslash, unlike the trimmed shell folders.
  if (GetTempPathA(sizeof buffer, buffer)) folders.push_back(buffer);
  // The system's and the users' own folders; those a system lacks come back empty.
  static const int kShellFolders[] = {
      CSIDL_PROGRAM_FILES, 0x2a /* program files (x86) */, CSIDL_PROGRAM_FILES_COMMON,
      CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROFILE, CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,
      CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_COMMON_DESKTOPDIRECTORY,
      CSIDL_COMMON_DOCUMENTS, CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_MYPICTURES, 0x0d /* music */,
      0x0e /* videos */, CSIDL_FAVORITES, CSIDL_STARTUP};
  for (int csidl : kShellFolders) {
    std::string folder = specialFolder(csidl);
    if (!folder.empty()) folders.push_back(folder);
  }
  const size_t given = folders.size();
  // The bound is fixed beforehand, so the forms appended in this loop are not expanded again.
  for (size_t i = 0; i < given; ++i) appendOtherForms(folders[i], folders);
  return folders;
}

std::vector<std::string> WindowsFinalStepSystem::otherForms(const std::string& folder) {
  std::vector<std::string> forms;
  appendOtherForms(folder, forms);
  return forms;
}

}  // namespace installer
