/*
 * Windows helpers for the program tests: backslash paths, uniquely named temporary folders deleted
 * with their contents on destruction, whole-file reads and writes, polling for a file, tree
 * copies, and running a quoted program with a time limit. runProgram is startProgram then
 * finishProgram, which closes both process handles whether or not the program ended, so each
 * started process is finished once.
 */
#include "programs_support.h"

namespace programs_test {

std::string windowsPath(const char* path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '/') c = '\\';
  }
  return result;
}

namespace {

// Depth first: each file loses its attributes and is deleted, each sub-folder is emptied the same
// way, and only then is the folder itself removed; failures are ignored.
void removeTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  // The counter is shared by every TempFolder in the process and, with the process id, makes each
  // name; a name already taken is skipped by trying the next.
  static unsigned counter = 0;
  for (;;) {
    char name[64];
    wsprintfA(name, "veld-programs-%lu-%u", GetCurrentProcessId(), counter++);
    path_ = std::string(base) + name;
    if (CreateDirectoryA(path_.c_str(), nullptr)) break;
  }
}

TempFolder::~TempFolder() { removeTree(path_); }

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool readFile(const std::string& path, std::string* bytes) {
  // Sharing write access lets it read a file another process still holds open for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(file, nullptr);
  bytes->assign(size, '\0');
  DWORD got = 0;
  BOOL ok = size == 0 || ReadFile(file, &(*bytes)[0], size, &got, nullptr);
  CloseHandle(file);
  return ok && got == size;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

bool waitForFile(const std::string& path, DWORD milliseconds) {
  // With 5000 ms the file is checked at 0, 50, ..., 5000 waited, 101 checks, before false; the
  // time is counted in 50 ms steps, not measured.
  for (DWORD waited = 0;; waited += 50) {
    if (fileExists(path)) return true;
    if (waited >= milliseconds) return false;
    Sleep(50);
  }
}

bool startProgram(const std::string& program, PROCESS_INFORMATION* process) {
  // The quotes keep a space in the path from splitting it; the buffer is passed as char* because
  // CreateProcessA may write into the command line.
  std::string commandLine = "\"" + program + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  *process = PROCESS_INFORMATION{};
  return CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process) != FALSE;
}

bool finishProgram(PROCESS_INFORMATION& process, DWORD milliseconds, DWORD* exitCode) {
  bool ended = WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
  if (ended) {
    GetExitCodeProcess(process.hProcess, exitCode);
  } else {
    TerminateProcess(process.hProcess, 99);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

bool runProgram(const std::string& program, DWORD milliseconds, DWORD* exitCode) {
  PROCESS_INFORMATION process;
  return startProgram(program, &process) && finishProgram(process, milliseconds, exitCode);
}

bool copyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    // A failure marks ok but the walk goes on, since each call comes before && ok.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = copyTree(from + "\\" + name, to + "\\" + name) && ok;
    else
      ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

}  // namespace programs_test
