// Shared pieces of the Project tests: a view that records what it is told, a scratch
// folder, and file helpers through the platform seam.
#pragma once
#include <string>
#include <vector>

#include "builder/project/project.h"

struct RecordingView : ProjectView {
  std::vector<std::string> titles;
  std::vector<std::string> errors;
  void setTitle(const std::string& title) override { titles.push_back(title); }
  void showError(const std::string& message) override { errors.push_back(message); }
};

// A fresh folder under the temporary directory, removed with its files at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& path() const { return path_; }  // Windows path, no trailing "\"
  std::string file(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

bool writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);  // "" when it cannot be read

// The path of a file of the source tree as the platform sees it.
std::string sourcePath(const std::string& relative);

// Loads ISF text from a scratch file into `project`; returns the load's result.
int loadText(Project& project, GeneralSettings& settings, RecordingView& view,
             const ScratchFolder& folder, const std::string& text);

// A minimal valid project with `features` as the inside of cs-files.
std::string projectText(const std::string& features);
