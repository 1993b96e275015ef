/*
 * Tests of the FileSets inside a feature, single files and group masks held in files and folder
 * elements: the attributes written and their order, the language conditions, the rows listFileSets
 * builds, and editing and deleting. Rows pass through two filters, the selected features and the
 * language filter, and loading turns relative folders into absolute ones under the project folder
 * without marking the project modified. An edit keeps a condition when the languages are the same
 * and replaces it otherwise; a delete removes folder and files elements it leaves empty.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace builder;

namespace {

// Names in stored order, so a test can check the order in which attributes were written.
std::vector<std::string> attributeNames(const XmlNode* node) {
  std::vector<std::string> names;
  for (int i = 0; i < node->attributeCount(); ++i) names.push_back(node->attributeAt(i)->name);
  return names;
}

FileSetFields single(const std::string& path) {
  FileSetFields f;
  f.path = path;
  return f;
}

}  // namespace

// The group path is split at its last backslash into folder "C:\src" and mask "*.txt", and the one
// chosen language, index 1, becomes a single condition comparing <LanguageID> with "5".
TEST(FileSetAdd, WritesEachKindWithItsAttributesInOrder) {
  LoadedProject loaded("<installation-item name=\"A\"/>");
  Project& p = loaded.project;
  FileSetFields group;
  group.path = "C:\\src\\*.txt";
  group.group = true;
  group.recursive = true;
  group.destination = "<InstallDir>\\doc";
  group.languages = {false, true};  // French
  group.launch = true;              // a group is never launched
  ASSERT_EQ(0, p.addFileSet(0, group));

  FileSetFields file = single("C:\\src\\app.exe");
  file.shortcutTitle = "App";
  file.shortcutMenu = true;
  file.launch = true;
  file.argument = "-x";
  // The mask 0x104 is written in decimal, as "260".
  file.osMask = 0x104;
  ASSERT_EQ(0, p.addFileSet(0, file));
  EXPECT_TRUE(p.isModified());

  XmlNode* feature = p.featureRows()[0].feature;
  // feature child(i) is a files element, child(0) its folder, and that folder's child(0) the
  // file-set or file.
  ASSERT_EQ(2, feature->childCount());  // every FileSet gets its own files and folder
  XmlNode* groupFolder = feature->child(0)->child(0);
  EXPECT_EQ((std::vector<std::string>{"value", "relative", "expanded"}), attributeNames(groupFolder));
  EXPECT_EQ("C:\\src", attributeOr(groupFolder, "value"));
  XmlNode* fileSet = groupFolder->child(0);
  EXPECT_EQ("file-set", fileSet->name);
  EXPECT_EQ((std::vector<std::string>{"flat", "dynamic", "destination", "mask", "recursive", "exclude-mask",
                                      "expanded", "launch", "arg", "launchuninst", "arguninst", "os"}),
            attributeNames(fileSet));
  EXPECT_EQ("*.txt", attributeOr(fileSet, "mask"));
  EXPECT_EQ("1", attributeOr(fileSet, "recursive"));
  EXPECT_EQ("0", attributeOr(fileSet, "launch"));
  XmlNode* condition = fileSet->child(0);
  ASSERT_EQ("condition", condition->name);
  ASSERT_EQ(1, condition->childCount());
  EXPECT_EQ("Equals", attributeOr(condition->child(0), "operator"));
  EXPECT_EQ("<LanguageID>", attributeOr(condition->child(0), "value1"));
  EXPECT_EQ("5", attributeOr(condition->child(0), "value2"));

  XmlNode* fileNode = feature->child(1)->child(0)->child(0);
  EXPECT_EQ((std::vector<std::string>{"runtime-location", "name", "destination-modified", "destination",
                                      "reg-priority", "overwrite-mode", "attributes", "shortcut-title",
                                      "shortcut-menu", "shortcut-desktop", "shortcut-dir1", "shortcut-dir2",
                                      "launch", "arg", "launchuninst", "arguninst", "os"}),
            attributeNames(fileNode));
  EXPECT_EQ("97", attributeOr(fileNode, "attributes"));
  EXPECT_EQ("260", attributeOr(fileNode, "os"));
  EXPECT_EQ(0, fileNode->childCount());  // no language, no condition

  // The dialog's rules: a backslash, and wildcards exactly for a group.
  EXPECT_EQ(-1, p.addFileSet(0, single("nofolder.txt")));
  EXPECT_EQ(-1, p.addFileSet(0, single("C:\\src\\*.txt")));
  EXPECT_EQ(0, p.addFileSet(0, single("C:\\s*c\\a.txt")));  // a wildcard in the folder part
}

// With the default filter, files with no condition or an empty condition are listed and fr.txt is
// not; b.txt is shown with its folder and only the last part of its name, "C:\b.txt".
TEST(FileSetList, ShowsSelectedFeaturesThroughTheLanguageFilter) {
  LoadedProject loaded(
      "<installation-item name=\"A\"><files><folder value=\"C:/src\">"
      "<file name=\"any.txt\" destination=\"&lt;InstallDir&gt;\"/>"
      "<file name=\"fr.txt\" destination=\"d\"><condition><advanced-condition value2=\"5\"/></condition></file>"
      "<file name=\"empty.txt\" destination=\"d\"><condition/></file>"
      "</folder></files></installation-item>"
      "<installation-item name=\"B\"><files><folder value=\"C:/\"><file name=\"old/path/b.txt\" destination=\"e\"/>"
      "</folder></files></installation-item>");
  Project& p = loaded.project;
  EXPECT_EQ((std::vector<std::string>{"C:\\src\\any.txt (<InstallDir>)", "C:\\src\\empty.txt (d)", "C:\\b.txt (e)"}),
            loaded.fileRows());
  // Enabling language 1 adds fr.txt, whose condition has value2 "5", at row 1 in document order.
  p.setLanguageFilter(1, true);
  p.listFileSets();
  EXPECT_EQ(4u, p.fileRows().size());
  EXPECT_EQ("C:\\src\\fr.txt (d)", p.fileRows()[1].text);
  // Selecting only B leaves its file, with featureRow pointing at row 1.
  p.setFeatureSelection({false, true});
  p.listFileSets();
  EXPECT_EQ((std::vector<std::string>{"C:\\b.txt (e)"}), loaded.fileRows());
  EXPECT_EQ(1, p.fileRows()[0].featureRow);
}

// "sub/../data" is resolved against the project folder and its relative set to "0"; "rel" appears
// under the project folder too, though its relative is already "0".
TEST(FileSetList, RewritesRelativeFoldersAndTidiesGroupFolders) {
  LoadedProject loaded(
      "<installation-item name=\"A\"><files>"
      "<folder value=\"sub/../data\" relative=\"1\"><file-set mask=\"*.*\" destination=\"d\"/>"
      "<file name=\"stray.txt\" destination=\"d\"/></folder>"
      "<folder value=\"rel\" relative=\"0\"><file name=\"r.txt\" destination=\"d\"/></folder>"
      "<folder value=\"C:/g\"><file-set mask=\"*.c\" destination=\"d\"><x><condition>"
      "<advanced-condition value2=\"4\"/><advanced-condition value2=\"999\"/></condition></x></file-set></folder>"
      "</files></installation-item>");
  Project& p = loaded.project;
  const std::string dir = loaded.folder.path();
  EXPECT_FALSE(p.isModified());  // the rewrite is not an edit
  ASSERT_EQ(2u, p.fileRows().size());  // the German group is filtered out
  XmlNode* folder = p.fileRows()[0].folder;
  EXPECT_EQ(dir + "\\data", attributeOr(folder, "value"));
  EXPECT_EQ("0", attributeOr(folder, "relative"));
  EXPECT_EQ(dir + "\\data\\*.* (d)", p.fileRows()[0].text);
  EXPECT_EQ(1, folder->childCount());  // the single file beside the group is gone
  EXPECT_EQ(dir + "\\rel\\r.txt (d)", p.fileRows()[1].text);

  // A group's condition found deeper gets a copy of its own with the known languages.
  p.setLanguageFilter(3, true);
  // With language 3 enabled the group is listed, and its copied condition keeps only the entry
  // with value2 "4", not the one with "999".
  p.listFileSets();
  ASSERT_EQ(3u, p.fileRows().size());
  XmlNode* group = p.fileRows()[2].fileSet;
  XmlNode* own = group->child(group->childCount() - 1);
  ASSERT_EQ("condition", own->name);
  ASSERT_EQ(1, own->childCount());
  EXPECT_EQ("4", attributeOr(own->child(0), "value2"));
  // A second listing finds the copy and adds none, leaving the x element and the copy.
  p.listFileSets();
  EXPECT_EQ(2, group->childCount());  // made once
}

TEST(FileSetEdit, FollowsTheKindAndReplacesConditionsOnlyWhenLanguagesChange) {
  LoadedProject loaded("<installation-item name=\"A\"/>");
  Project& p = loaded.project;
  FileSetFields file = single("C:\\src\\a.exe");
  file.languages = {true};
  ASSERT_EQ(0, p.addFileSet(0, file));
  // The file added with language 0 is listed under filter 0, and its condition is taken as
  // child(0) to check whether edits keep it.
  p.setLanguageFilter(0, true);
  p.listFileSets();
  ASSERT_EQ(1u, p.fileRows().size());
  XmlNode* node = p.fileRows()[0].fileSet;
  XmlNode* condition = node->child(0);

  FileSetFields read = p.readFileSet(0);
  EXPECT_EQ("C:\\src\\a.exe", read.path);
  EXPECT_EQ(1u, read.osMask);
  read.path = "D:\\bin\\b.exe";
  read.shortcutTitle = "B";
  read.deleteUnusedResources = true;
  ASSERT_EQ(0, p.editFileSet(0, read));
  EXPECT_EQ(condition, node->child(0));  // same languages: the condition is kept
  // The new path is split again: folder value "D:\bin", name "b.exe".
  EXPECT_EQ("D:\\bin", attributeOr(p.fileRows()[0].folder, "value"));
  EXPECT_EQ("b.exe", attributeOr(node, "name"));
  EXPECT_EQ("1", attributeOr(node, "delres"));
  EXPECT_EQ("B", attributeOr(node, "shortcut-title"));
  EXPECT_EQ("D:\\bin\\b.exe (<InstallDir>)", p.fileRows()[0].text);

  read = p.readFileSet(0);
  read.languages = {false, true, true};
  read.path = "D:\\bin\\*.exe";  // a group path for a single file: the path stays
  read.destination = "X";
  ASSERT_EQ(0, p.editFileSet(0, read));
  // Languages 1 and 2 replace the old condition with one holding two entries, so the file is now
  // listed under filter 1.
  p.setLanguageFilter(1, true);
  p.listFileSets();
  ASSERT_EQ(1u, p.fileRows().size());
  EXPECT_EQ("b.exe", attributeOr(node, "name"));
  EXPECT_EQ("X", attributeOr(node, "destination"));
  ASSERT_EQ(1, node->childCount());
  EXPECT_EQ(2, node->child(0)->childCount());
  // languages reads back with eight entries, the unchosen ones false.
  EXPECT_EQ((std::vector<bool>{false, true, true, false, false, false, false, false}), p.readFileSet(0).languages);

  read.languages.clear();  // no language: no condition at all
  ASSERT_EQ(0, p.editFileSet(0, read));
  EXPECT_EQ(0, node->childCount());
}

TEST(FileSetDelete, RemovesEmptyFoldersAndFilesElements) {
  LoadedProject loaded(
      "<installation-item name=\"A\"><files><folder value=\"C:/s\"><file name=\"1\" destination=\"d\"/>"
      "<file name=\"2\" destination=\"d\"/></folder></files></installation-item>");
  Project& p = loaded.project;
  XmlNode* feature = p.featureRows()[0].feature;
  // Rows count across the whole project; deleting row 0 twice removes files 1 and 2, and a third
  // delete finds no row and gives -1.
  ASSERT_EQ(0, p.deleteFileSet(0));
  EXPECT_TRUE(p.isModified());
  EXPECT_EQ(1, feature->childCount());  // the folder still holds file 2
  ASSERT_EQ(0, p.deleteFileSet(0));
  EXPECT_EQ(0, feature->childCount());  // folder gone, then files
  EXPECT_EQ(-1, p.deleteFileSet(0));
}
