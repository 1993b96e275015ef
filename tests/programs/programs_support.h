// Helpers of the program tests under Wine: paths of the built programs, a temporary
// folder, whole-file reads and writes, and running a program with a time limit.
#pragma once
#include <windows.h>

#include <string>

namespace programs_test {

// A path handed over by the build ("Z:/work/build/x.exe") with Windows separators.
std::string windowsPath(const char* path);

// A fresh, empty folder under the temporary path, removed with its files at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

bool fileExists(const std::string& path);
// Whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string* bytes);
bool writeFile(const std::string& path, const std::string& bytes);
// Copies a folder with its sub-folders; false when a file could not be copied.
bool copyTree(const std::string& from, const std::string& to);
// Polls for a file that another process is expected to write.
bool waitForFile(const std::string& path, DWORD milliseconds);

// Starts `program` (quoted, without arguments).
bool startProgram(const std::string& program, PROCESS_INFORMATION* process);
// Waits for a started program's end and gives its exit code; one that has not ended in
// time is killed and the result is false. The process handles are closed either way.
bool finishProgram(PROCESS_INFORMATION& process, DWORD milliseconds, DWORD* exitCode);
// Both: starts `program`, waits for its end and gives its exit code.
bool runProgram(const std::string& program, DWORD milliseconds, DWORD* exitCode);

}  // namespace programs_test
