// The general settings of a Project as a plain record, filled from the tree at load and
// written back into it at save. The main window and the command line both fill it.
#pragma once
#include <string>
#include <vector>

namespace builder {

enum BuildWhat {
  kBuildSingleExeAndWeb = 0,
  kBuildOnlySingleExe = 1,
  kBuildOnlyWeb = 2,
};

struct GeneralSettings {
  std::string productName;        // application-name
  std::string version;            // application-version
  std::string companyName;        // company-name
  std::string installPath;        // install-path (backslashes)
  std::string setupFileName;      // setup-filename (backslashes)
  std::string webFilesDirectory;  // web-files-directory (backslashes, no trailing one)
  std::string webSite;            // web-site
  std::string webPath;            // web-path
  int buildWhat = kBuildSingleExeAndWeb;
  // One flag per row of the language table: the language is not offered at install.
  std::vector<bool> disabledLanguages;

  // The `disable` mask: bit (row modulo 32) for every disabled row.
  unsigned disabledMask() const;
  // Sets the flags of `rows` rows from a mask.
  void setDisabledMask(unsigned mask, int rows);
};

}  // namespace builder
