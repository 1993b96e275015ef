/*
 * Helpers shared by the Project tests. They locate a file of the source tree, write ISF text to a
 * scratch file and load it, build a minimal valid project around given features, and flatten a
 * loaded project's rows into strings the tests can compare.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "strings/texts.h"

namespace builder {


// The tests compare English texts, whatever the user's language.
static const bool g_english = (texts::setLanguage(texts::kEnglish), true);

std::string sourcePath(const std::string& relative) {
  char full[platform::kMaxPath * 4];
  // VELD_SOURCE_DIR comes from the build. The joined path goes through platform::fullPath, so
  // callers get the form the platform itself produces.
  std::string path = std::string(VELD_SOURCE_DIR) + "/" + relative;
  platform::fullPath(path.c_str(), full, sizeof full);
  return full;
}

int loadText(Project& project, GeneralSettings& settings, RecordingView& view,
             const TempDirectory& folder, const std::string& text) {
  const std::string path = folder.path("project.isf");
  // Returns -100 when the file could not be written, a value the load never returns since it gives
  // 0 or -1.
  if (!writeFile(path, text)) return -100;
  return project.load(path, settings, view);
}

std::string projectText(const std::string& features) {
  // Holds the four cs-general settings and setup-filename, the elements whose absence the load
  // tests show to be fatal, and names the product "App".
  return "<p><cs-general><application-name value=\"App\"/><application-version value=\"1.0\"/>"
         "<company-name value=\"Co\"/><install-path value=\"C:\\App\"/></cs-general>"
         "<cs-create-setup><setup-filename value=\"C:\\out\\setup.exe\"/></cs-create-setup>"
         "<cs-files>" + features + "</cs-files></p>";
}

LoadedProject::LoadedProject(const std::string& features) {
  EXPECT_EQ(0, loadText(project, settings, view, folder, projectText(features)));
  // One selection flag per feature row, all set, is given before listFileSets, so the files of
  // every feature are listed.
  project.setFeatureSelection(std::vector<bool>(project.featureRows().size(), true));
  project.listFileSets();
}

std::vector<std::string> LoadedProject::featureRows() const {
  std::vector<std::string> rows;
  // Each feature row becomes "text|parentRow", for example "Kept|-1" style strings that tests
  // compare as a whole.
  for (const FeatureListEntry& e : project.featureRows()) rows.push_back(e.text + "|" + std::to_string(e.parentRow));
  return rows;
}

std::vector<std::string> LoadedProject::fileRows() const {
  std::vector<std::string> rows;
  for (const FileListEntry& e : project.fileRows()) rows.push_back(e.text);
  return rows;
}

}  // namespace builder
