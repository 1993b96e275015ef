// The install walk's ports on Windows: the information box owned by the progress
// window, programs started as child processes and waited for, and the resource
// language filter given as a function.
#pragma once
#include <windows.h>

#include "installer/core/walk_ports.h"

namespace installer {

class WindowBoxes : public WalkBoxes {
 public:
  explicit WindowBoxes(HWND owner) : owner_(owner) {}
  void showInformation(const std::string& text) override;

 private:
  HWND owner_;
};

class ChildProcessRunner : public ProgramRunner {
 public:
  void runAndWait(const std::string& program, const std::string& commandLine) override;
};

// The filter that keeps one language of a file's resources, with the system's error
// code read right after a failure.
class FunctionLanguageFilter : public LanguageFilter {
 public:
  using Function = int (*)(const char* path, unsigned primaryLanguage);
  explicit FunctionLanguageFilter(Function function) : function_(function) {}
  int filterResourceLanguages(const char* path, unsigned primaryLanguage) override;
  uint32_t lastSystemError() override { return error_; }

 private:
  Function function_;
  uint32_t error_ = 0;
};

}  // namespace installer
