// The acquisition's ports on Windows: questions as message boxes owned by the progress
// window, the resource-update library loaded with LoadLibraryA, and the web source.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "installer/core/acquire_ports.h"

namespace installer {

class WindowQuestions : public RunQuestions {
 public:
  // An unattended run answers yes without a box (the uninstall question).
  explicit WindowQuestions(HWND owner, bool answerYes = false) : owner_(owner), answerYes_(answerYes) {}
  bool askYesNo(const std::string& question) override;

 private:
  HWND owner_;
  bool answerYes_;
};

// unicows.dll and its three entry points, kept until the run ends.
class UnicowsLibrary : public ResourceLibrary {
 public:
  ~UnicowsLibrary() override { free(); }
  Result load(const std::string& path, uint32_t* systemError) override;
  void free();

  FARPROC beginUpdateResource = nullptr;
  FARPROC updateResource = nullptr;
  FARPROC endUpdateResource = nullptr;

 private:
  HMODULE module_ = nullptr;
};

// The web connection of a web installation (WinInet); null when the image names no
// web server.
std::unique_ptr<WebSource> makeWebSource();

// The system's text for an error code, with its own line end; empty when it has none.
std::string systemErrorText(uint32_t code);

}  // namespace installer
