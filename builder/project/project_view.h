// What the Project needs from whoever shows it: the main window, or the command line.
#pragma once
#include <string>

namespace builder {

class ProjectView {
 public:
  virtual ~ProjectView() = default;
  // The window title ("Loading ISF file...", or the title of the open project).
  virtual void setTitle(const std::string& title) = 0;
  // A modal message with the error icon.
  virtual void showError(const std::string& message) = 0;
  // The same with its reason under it on a second line (why the parser refused a
  // project file). A view that shows no reasons shows the message alone.
  virtual void showErrorWithReason(const std::string& message, const std::string& /*reason*/) {
    showError(message);
  }
  // The wait cursor while something long runs.
  virtual void setBusy(bool /*busy*/) {}
};

}  // namespace builder
