/*
 * Implements the install walk's Windows ports: an information box captioned with its owner's
 * title, a child process run to its end, and a language filter that calls a given function and
 * records the system error of a failure.
 */
#include "installer/win32/walk_ports_win32.h"

#include <vector>

namespace installer {

void WindowBoxes::showInformation(const std::string& text) {
  char caption[256] = "";
  if (owner_) GetWindowTextA(owner_, caption, sizeof caption);
  MessageBoxA(owner_, text.c_str(), caption, MB_OK | MB_ICONINFORMATION);
}

void ChildProcessRunner::runAndWait(const std::string& program, const std::string& commandLine) {
  // CreateProcessA may write into the command line it is given.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

int FunctionLanguageFilter::filterResourceLanguages(const char* path, unsigned primaryLanguage) {
  SetLastError(0);
  // Without a function the result is 1 with no error; only a negative result keeps GetLastError's
  // code.
  int result = function_ ? function_(path, primaryLanguage) : 1;
  error_ = result < 0 ? GetLastError() : 0;
  return result;
}

}  // namespace installer
