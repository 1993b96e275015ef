// Shared pieces of the Project tests: a view that records what it is told, and a
// project loaded from ISF text in a scratch directory.
#pragma once
#include <string>
#include <vector>

#include "builder/project/project.h"
#include "tests/support/temp_directory.h"

namespace builder {

using veld_test::readFile;
using veld_test::TempDirectory;
using veld_test::writeFile;

struct RecordingView : ProjectView {
  std::vector<std::string> titles;
  std::vector<std::string> errors;
  void setTitle(const std::string& title) override { titles.push_back(title); }
  void showError(const std::string& message) override { errors.push_back(message); }
  // The reason under an error, when it has one; its message goes to `errors` as well.
  std::vector<std::string> reasons;
  void showErrorWithReason(const std::string& message, const std::string& reason) override {
    showError(message);
    reasons.push_back(reason);
  }
};

// The path of a file of the source tree as the platform sees it.
std::string sourcePath(const std::string& relative);

// Loads ISF text from a scratch file into `project`; returns the load's result.
int loadText(Project& project, GeneralSettings& settings, RecordingView& view,
             const TempDirectory& folder, const std::string& text);

// A minimal valid project with `features` as the inside of cs-files.
std::string projectText(const std::string& features);

// A project loaded from projectText(features), every Feature selected.
struct LoadedProject {
  TempDirectory folder;
  Project project;
  GeneralSettings settings;
  RecordingView view;
  explicit LoadedProject(const std::string& features);
  std::vector<std::string> featureRows() const;  // "text|parent row"
  std::vector<std::string> fileRows() const;     // row texts
};

}  // namespace builder
