// The Project: the XML tree of an ISF file and the editing state beside it, without any
// user interface. The main window owns one and turns its controls into these calls; the
// command line uses the same object. Operations return 0 on success and a negative
// number on failure, after showing their own message through the ProjectView.
//
// Feature rows and file rows hold plain references into the tree; they are rebuilt after
// every structural change and must not be kept across one.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "builder/xml/xml.h"
#include "general_settings.h"
#include "language_table.h"
#include "project_view.h"

namespace builder {

// One row of the feature list.
struct FeatureListEntry {
  XmlNode* feature;   // the installation-item
  int parentRow;      // row of the parent Feature, -1 for a top-level one
  std::string text;   // the name, after ten spaces for a sub-feature
};

// One row of the file list.
struct FileListEntry {
  XmlNode* folder;    // the folder holding the FileSet
  XmlNode* fileSet;   // the file-set (group) or file (single file)
  bool group;
  int featureRow;     // row of the owning Feature
  std::string text;   // "dir\mask (destination)"
};

// Every field of the File(s) dialog: what add and edit write, what read gives.
struct FileSetFields {
  std::string path;            // directory, backslash, mask or file name
  bool group = false;          // file-set rather than file
  bool recursive = false;
  std::string destination = "<InstallDir>";
  std::vector<bool> languages; // one flag per language row; none set = every language
  unsigned osMask = 1;         // 1 = Any
  bool deleteUnusedResources = false;
  std::string shortcutTitle;   // single files only
  bool shortcutMenu = false;
  bool shortcutDesktop = false;
  std::string shortcutDir1;
  std::string shortcutDir2;
  bool launch = false;         // single files only
  std::string argument;
  bool launchAtUninstall = false;
  std::string argumentAtUninstall;
};

// Calls visit(feature, row, parentRow) for every Feature in listing (pre-order) order:
// the row is the Feature's number in the feature list and in the Package.
// A Feature without a `name` ends the walk of its own and all following siblings.
template <typename Visit>
void walkFeatures(XmlNode* container, Visit&& visit);
// How many Features that walk leaves out: every Feature without a `name`, with the
// Features after it at its level and all their sub-features.
unsigned featuresLeftOut(XmlNode* container);

class Project {
 public:
  Project();
  ~Project();

  // ---- ISF files ---------------------------------------------------------------
  // Loads an ISF file (path: a full Windows path) and fills `settings` and the feature
  // and file lists. On failure the project-open flag and the path keep their values.
  int load(const std::string& path, GeneralSettings& settings, ProjectView& view);
  // New project from the template: loads it, then forgets its path and disabled marks.
  int loadTemplate(const std::string& templatePath, GeneralSettings& settings, ProjectView& view);
  // Writes `settings` into the tree, then the tree to the current path (which must not
  // be empty: the window runs Save as instead). May shorten settings.webFilesDirectory.
  int save(GeneralSettings& settings, ProjectView& view);
  // Save as: the path becomes the project's, then save.
  int saveAs(const std::string& path, GeneralSettings& settings, ProjectView& view);
  // Writes the general settings into the tree (the first step of a save and a build).
  void writeSettings(GeneralSettings& settings, ProjectView& view);
  // The ISF text of the tree.
  std::string text();
  // Forgets the project: lists emptied, not open, not modified.
  void close();

  // ---- state -----------------------------------------------------------------------
  bool isOpen() const { return open_; }
  bool isModified() const { return modified_; }
  void setModified() { modified_ = true; }
  bool isBuilding() const { return building_; }
  void setBuilding(bool building) { building_ = building; }
  bool stopRequested() const { return stopRequested_; }
  void setStopRequested(bool stop) { stopRequested_ = stop; }
  const std::string& path() const { return path_; }
  const std::string& directory() const { return directory_; }
  // "VeldSetup V1.002" and the file: its path, "( noname )", or nothing when closed.
  std::string title() const;

  XmlNode& root() { return *root_; }
  XmlNode* featuresNode() const { return csFiles_; }
  const LanguageTable& languages() const { return languages_; }
  // Rows chosen to filter the file list (not stored in the project).
  void setLanguageFilter(int row, bool on);
  bool languageFilter(int row) const;

  // ---- lists ---------------------------------------------------------------------
  const std::vector<FeatureListEntry>& featureRows() const { return featureRows_; }
  const std::vector<FileListEntry>& fileRows() const { return fileRows_; }
  // Refills the feature list from the tree.
  void listFeatures();
  // Sets which feature rows are selected (the file list shows their FileSets).
  void setFeatureSelection(const std::vector<bool>& selected);
  const std::vector<bool>& featureSelection() const { return featureSelection_; }
  // Refills the file list: FileSets of the selected Features that pass the language
  // filter. Rewrites relative folders to absolute ones and drops single files beside a
  // group, without setting modified.
  void listFileSets();

  // ---- Features ----------------------------------------------------------------
  // parentRow -1 adds a top-level Feature. Returns the new Feature's row, or -1.
  int addFeature(int parentRow, const std::string& name, bool always, bool byDefault);
  int editFeature(int row, const std::string& name, bool always, bool byDefault,
                  bool rebootIfInstalled, bool rebootIfUninstalled);
  int deleteFeature(int row);
  // Whether the Feature can swap with its neighbour of the same parent.
  bool canMoveFeature(int row, bool up) const;
  // Swaps it with that neighbour; returns its new row (selected alone), or -1.
  int moveFeature(int row, bool up);

  // ---- FileSets ----------------------------------------------------------------
  // Adds a FileSet to the Feature of featureRow in its own files and folder elements.
  int addFileSet(int featureRow, const FileSetFields& fields);
  // The dialog's fields of a file row.
  FileSetFields readFileSet(int fileRow) const;
  int editFileSet(int fileRow, const FileSetFields& fields);
  int deleteFileSet(int fileRow);

 private:
  void readSettings(GeneralSettings& settings);
  int fail(ProjectView& view, int textId, const std::string& path, const std::string& reason = std::string());

  std::unique_ptr<XmlNode> root_;
  XmlParseOptions parseOptions_;
  XmlWriteOptions writeOptions_;
  LanguageTable languages_;
  std::vector<bool> languageFilter_;
  bool open_ = false;
  bool modified_ = false;
  bool building_ = false;
  bool stopRequested_ = false;
  std::string path_;
  std::string directory_;
  XmlNode* csFiles_ = nullptr;
  std::vector<FeatureListEntry> featureRows_;
  std::vector<FileListEntry> fileRows_;
  std::vector<bool> featureSelection_;
};

}  // namespace builder

#include "feature_walk.inl"
