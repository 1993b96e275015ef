// The file list and the FileSet operations: add, read, edit, delete.
#include <cstdio>

#include "project.h"

namespace builder {

namespace {

// A file part with * or ? is a group's mask; without them it names one file.
bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The FileSet's own condition; one found deeper is copied into a new condition of its
// own first (only the language ids of the table are kept, in table order).
XmlNode* ownCondition(XmlNode* fileSet, const LanguageTable& languages) {
  for (int i = 0; i < fileSet->childCount(); ++i)
    if (fileSet->child(i)->name == "condition") return fileSet->child(i);
  XmlNode* deep = findNode(fileSet, "condition");
  if (!deep) return nullptr;
  // Only advanced-condition items whose value2 is an id in the table mark a row; other items and
  // unknown ids are dropped.
  std::vector<bool> rows(languages.size(), false);
  for (int i = 0; i < deep->childCount(); ++i) {
    int row = languages.rowOfId(attributeNumber(deep->child(i), "value2"));
    if (deep->child(i)->name == "advanced-condition" && row >= 0) rows[row] = true;
  }
  // The deeper condition is left where it was; the copy is appended as the FileSet's direct child,
  // so the next call returns it at once.
  XmlNode* own = fileSet->appendChild(XmlNode::create("condition"));
  // Rows are written in table order, one item per row: deep ids for rows 2, 0 and 2 again give
  // items for row 0, then row 2.
  for (int row = 0; row < languages.size(); ++row) {
    if (!rows[row]) continue;
    XmlNode* item = own->appendChild(XmlNode::create("advanced-condition"));
    item->setAttribute("operator", "Equals");
    item->setAttribute("value1", "<LanguageID>");
    item->setAttribute("value2", std::to_string(languages.row(row).id));
  }
  return own;
}

// The language rows a FileSet belongs to; all clear when it has no condition.
std::vector<bool> conditionRows(XmlNode* fileSet, const LanguageTable& languages) {
  std::vector<bool> rows(languages.size(), false);
  XmlNode* condition = findNode(fileSet, "condition");
  for (int i = 0; condition && i < condition->childCount(); ++i) {
    XmlNode* item = condition->child(i);
    // rowOfId gives a negative row for an id not in the table; such items set nothing.
    int row = languages.rowOfId(attributeNumber(item, "value2"));
    if (item->name == "advanced-condition" && row >= 0) rows[row] = true;
  }
  return rows;
}

void appendCondition(XmlNode* fileSet, const std::vector<bool>& rows, const LanguageTable& languages) {
  // With no row set no condition is written at all, which listFileSets treats as every language.
  bool any = false;
  for (bool on : rows) any = any || on;
  if (!any) return;
  XmlNode* condition = fileSet->appendChild(XmlNode::create("condition"));
  // Bounded by both sizes, so a flag vector shorter or longer than the table is accepted.
  for (int row = 0; row < languages.size() && row < static_cast<int>(rows.size()); ++row) {
    if (!rows[row]) continue;
    XmlNode* item = condition->appendChild(XmlNode::create("advanced-condition"));
    item->setAttribute("operator", "Equals");
    item->setAttribute("value1", "<LanguageID>");
    item->setAttribute("value2", std::to_string(languages.row(row).id));
  }
}

// Makes two flag vectors comparable row for row: {true} and {true,false,false} padded to 3 are
// equal, and flags beyond the table are dropped.
std::vector<bool> padded(std::vector<bool> rows, int size) {
  rows.resize(size > 0 ? size : 0, false);
  return rows;
}

void writeLaunchFields(XmlNode* node, const FileSetFields& fields) {
  // A group is never launched: the dialog clears these fields for it.
  const bool single = !fields.group;
  node->setAttribute("launch", single && fields.launch ? "1" : "0");
  node->setAttribute("arg", single ? fields.argument : "");
  node->setAttribute("launchuninst", single && fields.launchAtUninstall ? "1" : "0");
  node->setAttribute("arguninst", single ? fields.argumentAtUninstall : "");
  // The OS mask is written for both kinds.
  node->setAttribute("os", std::to_string(fields.osMask));
}

// Called only for single files, in addFileSet and editFileSet.
void writeShortcutFields(XmlNode* node, const FileSetFields& fields) {
  node->setAttribute("shortcut-title", fields.shortcutTitle);
  node->setAttribute("shortcut-menu", fields.shortcutMenu ? "1" : "0");
  node->setAttribute("shortcut-desktop", fields.shortcutDesktop ? "1" : "0");
  node->setAttribute("shortcut-dir1", fields.shortcutDir1);
  node->setAttribute("shortcut-dir2", fields.shortcutDir2);
}

}  // namespace

// The walk visits every Feature, selected or not, so the folder conversion and group cleanup below
// happen for all of them; rows are added only for selected Features.
void Project::listFileSets() {
  fileRows_.clear();
  walkFeatures(csFiles_, [this](XmlNode* feature, int row, int) {
    // A row beyond the selection flags counts as not selected.
    const bool selected = row < static_cast<int>(featureSelection_.size()) && featureSelection_[row];
    // A FileSet passes with no condition, with a condition holding no advanced-condition items, or
    // when languageFilter accepts the row of any of its items' ids.
    auto passes = [this](XmlNode* condition) {
      if (!condition) return true;
      bool any = false;
      for (int i = 0; i < condition->childCount(); ++i) {
        XmlNode* item = condition->child(i);
        if (item->name != "advanced-condition") continue;
        any = true;
        if (languageFilter(languages_.rowOfId(attributeNumber(item, "value2")))) return true;
      }
      return !any;  // an empty condition: every language
    };
    for (int f = 0; f < feature->childCount(); ++f) {
      XmlNode* files = feature->child(f);
      if (files->name != "files") continue;
      for (int d = 0; d < files->childCount(); ++d) {
        XmlNode* folder = files->child(d);
        if (folder->name != "folder") continue;
        std::string dir = backslashed(attributeOr(folder, "value"));
        if (attributeIsOne(folder, "relative")) {
          // Older projects keep folders relative to the project; from now on they are
          // absolute. The project is not marked modified for it.
          dir = collapseDotDot(directory_ + "\\" + dir);
          folder->setAttribute("relative", "0");
          folder->setAttribute("value", dir);
        }
        XmlNode* group = nullptr;
        // Only the first file-set child of a folder is used as its group.
        for (int i = 0; i < folder->childCount() && !group; ++i)
          if (folder->child(i)->name == "file-set") group = folder->child(i);
        if (group) {
          // A folder with a group holds nothing else.
          for (int i = folder->childCount() - 1; i >= 0; --i)
            if (folder->child(i)->name == "file") folder->removeChild(folder->child(i));
          // May append a condition to the group, changing the tree even when the Feature is not
          // selected.
          XmlNode* condition = ownCondition(group, languages_);
          if (selected && passes(condition))
            fileRows_.push_back(FileListEntry{
                folder, group, true, row,
                fileRowText(dir, attributeOr(group, "mask"), backslashed(attributeOr(group, "destination")))});
          continue;
        }
        // Without a group, each file child becomes its own row.
        for (int i = 0; i < folder->childCount(); ++i) {
          XmlNode* file = folder->child(i);
          // A file's condition is looked up with findNode anywhere under the file, not only among
          // its direct children.
          if (file->name != "file" || !selected || !passes(findNode(file, "condition"))) continue;
          std::string name = filePart(backslashed(attributeOr(file, "name")));
          std::string destination = backslashed(attributeOr(file, "destination"));
          // A folder still relative (its relative attribute not "1") is shown joined to the
          // project directory.
          std::string text = isAbsolutePath(dir)
                                 ? fileRowText(dir, name, destination)
                                 : collapseDotDot(directory_ + "\\" + dir + "\\" + name + " (" + destination + ")");
          fileRows_.push_back(FileListEntry{folder, file, false, row, text});
        }
      }
    }
  });
}

int Project::addFileSet(int featureRow, const FileSetFields& fields) {
  if (featureRow < 0 || featureRow >= static_cast<int>(featureRows_.size())) return -1;
  const std::string name = filePart(fields.path);
  // -1 for a path without a backslash, or when the wildcard test disagrees with the kind: group
  // with "C:\x\a.txt", or single file with "C:\x\*.dll".
  if (fields.path.find('\\') == std::string::npos || hasWildcard(name) != fields.group) return -1;
  // Each new FileSet gets its own files and folder elements under the Feature, appended after its
  // existing children.
  XmlNode* files = featureRows_[featureRow].feature->appendChild(XmlNode::create("files"));
  XmlNode* folder = files->appendChild(XmlNode::create("folder"));
  folder->setAttribute("value", directoryPart(fields.path));
  folder->setAttribute("relative", "0");
  folder->setAttribute("expanded", "0");
  XmlNode* node;
  if (fields.group) {
    node = folder->appendChild(XmlNode::create("file-set"));
    node->setAttribute("flat", "0");
    node->setAttribute("dynamic", "1");
    node->setAttribute("destination", fields.destination);
    node->setAttribute("mask", name);
    node->setAttribute("recursive", fields.recursive ? "1" : "0");
    node->setAttribute("exclude-mask", "0");
    node->setAttribute("expanded", "0");
  } else {
    node = folder->appendChild(XmlNode::create("file"));
    node->setAttribute("runtime-location", "");
    node->setAttribute("name", name);
    node->setAttribute("destination-modified", "");
    node->setAttribute("destination", fields.destination);
    node->setAttribute("reg-priority", "1");
    node->setAttribute("overwrite-mode", "0");
    node->setAttribute("attributes", "97");
    writeShortcutFields(node, fields);
  }
  // The launch fields go on both kinds; writeLaunchFields clears them for a group.
  writeLaunchFields(node, fields);
  // No ticked language leaves the FileSet without a condition.
  appendCondition(node, fields.languages, languages_);
  modified_ = true;
  listFileSets();
  return 0;
}

FileSetFields Project::readFileSet(int fileRow) const {
  FileSetFields fields;
  // An out-of-range row gives default fields.
  if (fileRow < 0 || fileRow >= static_cast<int>(fileRows_.size())) return fields;
  const FileListEntry& entry = fileRows_[fileRow];
  XmlNode* node = entry.fileSet;
  std::string dir = backslashed(attributeOr(entry.folder, "value"));
  std::string name = entry.group ? attributeOr(node, "mask") : filePart(backslashed(attributeOr(node, "name")));
  // A separator is added unless the folder already ends in one: "C:\" and "a.txt" give "C:\a.txt",
  // "C:\app" gives "C:\app\a.txt".
  fields.path = dir + (!dir.empty() && dir.back() == '\\' ? "" : "\\") + name;
  fields.group = entry.group;
  fields.recursive = attributeIsOne(node, "recursive");
  fields.destination = backslashed(attributeOr(node, "destination"));
  fields.languages = conditionRows(node, languages_);
  // A FileSet without an os attribute reads as mask 1.
  fields.osMask = node->attributeValue("os") ? attributeNumber(node, "os") : 1;
  fields.deleteUnusedResources = attributeIsOne(node, "delres");
  fields.shortcutTitle = attributeOr(node, "shortcut-title");
  fields.shortcutMenu = attributeIsOne(node, "shortcut-menu");
  fields.shortcutDesktop = attributeIsOne(node, "shortcut-desktop");
  fields.shortcutDir1 = attributeOr(node, "shortcut-dir1");
  fields.shortcutDir2 = attributeOr(node, "shortcut-dir2");
  fields.launch = attributeIsOne(node, "launch");
  fields.argument = attributeOr(node, "arg");
  fields.launchAtUninstall = attributeIsOne(node, "launchuninst");
  fields.argumentAtUninstall = attributeOr(node, "arguninst");
  return fields;
}

int Project::editFileSet(int fileRow, const FileSetFields& input) {
  if (fileRow < 0 || fileRow >= static_cast<int>(fileRows_.size())) return -1;
  // A copy of the row, since listFileSets at the end rebuilds fileRows_.
  const FileListEntry entry = fileRows_[fileRow];
  XmlNode* node = entry.fileSet;
  FileSetFields fields = input;
  fields.group = entry.group;  // the kind of an existing FileSet does not change
  writeLaunchFields(node, fields);

  const int rows = languages_.size();
  // The condition is rewritten only when the ticked rows differ; then every condition under the
  // node, deep ones too, is removed before the new one is appended.
  if (padded(fields.languages, rows) != padded(conditionRows(node, languages_), rows)) {
    while (XmlNode* condition = findNode(node, "condition")) condition->parent->removeChild(condition);
    appendCondition(node, fields.languages, languages_);
  }
  node->setAttribute("destination", fields.destination);

  // The path changes only when it is still of the FileSet's kind.
  const bool groupPath = hasWildcard(fields.path);
  // A path of the other kind is ignored while the other fields still change: a group edited to
  // "C:\x\a.txt" keeps its folder and mask.
  if (entry.group) {
    if (groupPath) {
      entry.folder->setAttribute("value", directoryPart(fields.path));
      node->setAttribute("mask", filePart(fields.path));
    }
    // recursive is stored only for a group; shortcut fields only for a single file.
    node->setAttribute("recursive", fields.recursive ? "1" : "0");
    node->setAttribute("delres", fields.deleteUnusedResources ? "1" : "0");
  } else {
    if (!groupPath) {
      entry.folder->setAttribute("value", directoryPart(fields.path));
      node->setAttribute("name", filePart(fields.path));
    }
    node->setAttribute("delres", fields.deleteUnusedResources ? "1" : "0");
    writeShortcutFields(node, fields);
  }
  modified_ = true;
  listFileSets();
  return 0;
}

int Project::deleteFileSet(int fileRow) {
  if (fileRow < 0 || fileRow >= static_cast<int>(fileRows_.size())) return -1;
  const FileListEntry entry = fileRows_[fileRow];
  XmlNode* folder = entry.folder;
  folder->removeChild(entry.fileSet);
  // A folder left empty is removed, then a files element left empty; the Feature itself stays.
  if (folder->childCount() == 0 && folder->parent) {
    XmlNode* files = folder->parent;
    files->removeChild(folder);
    if (files->childCount() == 0 && files->parent) files->parent->removeChild(files);
  }
  modified_ = true;
  listFileSets();
  return 0;
}

}  // namespace builder
