// The command line's view of a Project: messages go to the error stream, titles nowhere.
#pragma once
#include "builder/project/project_view.h"
#include "platform/platform.h"

namespace builder {

class ConsoleView : public ProjectView {
 public:
  void setTitle(const std::string&) override {}
  void showError(const std::string& message) override { platform::consoleWrite(2, (message + "\n").c_str()); }
  void showErrorWithReason(const std::string& message, const std::string& reason) override {
    showError(message + "\n" + reason);
  }
};

}  // namespace builder
