// The walk: every Feature in pre-order gets its feature line, then one archive per
// folder with a file line per packaged file and a file-set line per archive.
#include <cstring>
#include <unordered_map>

#include "archive/common/path_text.h"

#include "build_paths.h"
#include "package_build.h"
#include "strings/texts.h"

namespace builder {

// What one folder of a Feature collects: its archive's files, and the values of the
// member being expanded.
struct PackageBuild::FolderState {
  unsigned feature = 0;
  unsigned archive = 0;
  unsigned fileIndex = 0;
  std::string folder;                // where the members' files are, a full path
  std::vector<std::string> sources;  // in listing order, as the zip engine gets them
  std::unordered_map<std::string, size_t> sourceByFoldedPath;  // lower-case path -> index
  // The group member being expanded by addGroupFiles.
  std::string mask, destination, condition;
  bool deleteResources = false, recursive = false;
  unsigned osMask = 1;
  // The folders of the recursive walk's current descent: a link back to one of them
  // is not followed.
  std::vector<platform::FileIdentity> openFolders;
};

namespace {

package::Slice slice(const std::string& text) { return package::Slice{text.data(), text.size()}; }

unsigned numberOr(const XmlNode* node, const char* name, unsigned fallback) {
  return node->attributeValue(name) ? attributeNumber(node, name) : fallback;
}

// "[value2]" for every advanced-condition under the member's conditions, in order.
std::string conditionText(XmlNode* member) {
  std::string text;
  for (XmlNode* condition = findNode(member, "condition"); condition; condition = condition->nextSibling()) {
    if (condition->name != "condition") continue;
    for (XmlNode* item = findNode(condition, "advanced-condition"); item; item = item->nextSibling())
      if (item->name == "advanced-condition") text += "[" + attributeOr(item, "value2") + "]";
  }
  return text;
}

}  // namespace

// Adds a file to the folder's archive. Two paths that differ only in case (possible on
// Linux) would be one file on Windows, and the zip engine keeps only one of them.
bool PackageBuild::addSource(FolderState& state, const std::string& path) {
  std::string folded(path);
  for (char& c : folded) c = archive::lowerAnsi(c);
  auto found = state.sourceByFoldedPath.emplace(folded, state.sources.size());
  if (!found.second && state.sources[found.first->second] != path) {
    messagef(kColourRed, kTextSameNameOnWindows, state.sources[found.first->second].c_str(), path.c_str());
    return false;
  }
  state.sources.push_back(path);
  return true;
}

int PackageBuild::buildFeatures() {
  if (unsigned leftOut = featuresLeftOut(project_.featuresNode()))
    messagef(kColourOlive, kTextFeaturesLeftOut, leftOut);
  int result = 0;
  walkFeatures(project_.featuresNode(), [&](XmlNode* feature, int number, int parent) {
    if (result == 0) result = buildFeature(feature, number, parent);
  });
  return result;
}

int PackageBuild::buildFeature(XmlNode* feature, int number, int parent) {
  const std::string name = attributeOr(feature, "name");
  const std::string flags = attributeOr(feature, "flags");
  messagef(kColourGreen, kTextProcessingFeature, static_cast<unsigned>(number), name.c_str(), parent);
  if (!checkValue(name) || !checkValue(flags)) return -1;
  package::FeatureLine line;
  line.number = static_cast<unsigned>(number);
  line.name = slice(name);
  line.flags = slice(flags);
  line.parent = parent;
  line.restartBits = (attributeNumber(feature, "rebootifinstalled") ? 1u : 0u) |
                     (attributeNumber(feature, "rebootifuninstalled") ? 2u : 0u);
  package::writeFeatureLine(lines_, line);

  // Its folders, in document order; its sub-features are walked after it.
  unsigned archiveIndex = 0;
  int result = 0;
  forEachFolder(feature, [&](XmlNode* folder) {
    if (result == 0) result = buildFolder(folder, line.number, archiveIndex);
  });
  return result;
}

int PackageBuild::buildFolder(XmlNode* folder, unsigned featureNumber, unsigned& archiveIndex) {
  FolderState state;
  state.feature = featureNumber;
  state.archive = archiveIndex;
  state.folder = sourceFolderPath(project_.directory(), attributeOr(folder, "value"));
  const std::string archivePath =
      joinPath(outputDirectory_, std::to_string(featureNumber) + "-" + std::to_string(archiveIndex) + ".zip");
  for (int i = 0; i < folder->childCount(); ++i)
    if (int result = addMember(folder->child(i), state)) return result;

  messagef(kColourGreen, kTextBuildingZip, filePart(archivePath).c_str(),
           backslashed(attributeOr(folder, "value")).c_str());
  if (state.sources.empty()) {
    message(kTextNoFile, kColourOlive);
    return 0;
  }
  if (project_.stopRequested()) {
    message(kTextCancelled, kColourRed);
    return -1;
  }
  if (createArchive(archivePath, state.sources) != 0) {
    message(kTextZipError, archivePath, kColourRed);
    return -1;
  }
  package::FileSetLine line;
  line.feature = featureNumber;
  line.archive = archiveIndex;
  if (!getFileInfo(archivePath, &line.size, &line.time)) {
    message(kTextGetFileTimeError, archivePath, kColourRed);
    return -1;
  }
  package::writeFileSetLine(lines_, line);
  ++archiveIndex;
  return 0;
}

int PackageBuild::addMember(XmlNode* member, FolderState& state) {
  const bool single = member->name == "file";
  state.recursive = !single && attributeNumber(member, "recursive") != 0;
  state.destination = backslashed(attributeOr(member, "destination"));
  state.condition = conditionText(member);
  state.deleteResources = attributeNumber(member, "delres") != 0;
  state.osMask = numberOr(member, "os", 1);
  const std::string sourcePath = memberSourcePath(state.folder, member);

  if (sourcePath.find_first_of("*?") != std::string::npos) {
    // A group, or a file whose name holds a wildcard: every match in the folder.
    state.mask = filePart(sourcePath);
    const std::string folder = directoryPart(sourcePath);
    return addGroupFiles(folder, folder, state);
  }

  package::FileLine line = {};
  const std::string name = filePart(sourcePath);
  const std::string title = attributeOr(member, "shortcut-title");
  const std::string dir1 = attributeOr(member, "shortcut-dir1");
  const std::string dir2 = attributeOr(member, "shortcut-dir2");
  const std::string argument = attributeOr(member, "arg");
  const std::string argumentAtUninstall = attributeOr(member, "arguninst");
  for (const std::string& value : {state.destination, name, state.condition, title, dir1, dir2, argument,
                                   argumentAtUninstall})
    if (!checkValue(value)) return -1;
  if (!getFileInfo(sourcePath, &line.size, &line.time)) {
    message(kTextGetFileTimeError, sourcePath, kColourRed);
    return -1;
  }
  if (!addSource(state, sourcePath)) return -1;
  line.feature = state.feature;
  line.archive = state.archive;
  line.index = state.fileIndex++;
  line.destination = slice(state.destination);
  line.name = slice(name);
  line.condition = slice(state.condition);
  line.deleteResources = state.deleteResources ? 1 : 0;
  line.shortcutTitle = slice(title);
  line.shortcutDir1 = slice(dir1);
  line.shortcutDir2 = slice(dir2);
  line.shortcutMenu = attributeNumber(member, "shortcut-menu");
  line.shortcutDesktop = attributeNumber(member, "shortcut-desktop");
  line.osMask = state.osMask;
  line.launch = attributeNumber(member, "launch");
  line.argument = slice(argument);
  line.launchAtUninstall = attributeNumber(member, "launchuninst");
  line.argumentAtUninstall = slice(argumentAtUninstall);
  package::writeFileLine(lines_, line);
  return 0;
}

// A folder that exists but cannot be searched would leave its files out of the Package
// without a word: it ends the build instead. The group's own folder may be missing (a
// folder without files).
int PackageBuild::addGroupFiles(const std::string& baseFolder, const std::string& currentFolder,
                                FolderState& state) {
  if (state.recursive) {
    const int result = addSubfolderFiles(baseFolder, currentFolder, state);
    if (result == kFolderAlreadyOpen) return 0;
    if (result != 0) return result;
  }

  platform::FindData data;
  platform::Find* find = nullptr;
  const std::string destination = state.destination + currentFolder.substr(baseFolder.size());
  if (!checkValue(destination) || !checkValue(state.condition)) return -1;
  const int found = platform::findFirst(joinPath(currentFolder, state.mask).c_str(), &data, &find);
  if (found == platform::kErrNotFound) return 0;
  if (found != 0) return cantReadFolder(currentFolder);
  int result = 0;
  do {
    if (data.attributes & platform::kAttrDirectory) continue;
    const std::string path = joinPath(currentFolder, data.name);
    package::FileLine line = {};
    if (!checkValue(data.name)) {
      result = -1;
      break;
    }
    if (!getFileInfo(path, &line.size, &line.time)) {
      message(kTextGetFileTimeError, path, kColourRed);
      result = -1;
      break;
    }
    if (!addSource(state, path)) {
      result = -1;
      break;
    }
    line.feature = state.feature;
    line.archive = state.archive;
    line.index = state.fileIndex++;
    line.destination = slice(destination);
    line.name = package::Slice{data.name, std::strlen(data.name)};
    line.condition = slice(state.condition);
    line.deleteResources = state.deleteResources ? 1 : 0;
    line.osMask = state.osMask;
    package::writeFileLine(lines_, line);
  } while (platform::findNext(find, &data) == 0);
  platform::findClose(find);
  return result;
}

int PackageBuild::cantReadFolder(const std::string& folder) {
  message(kTextCantReadFolder, folder, kColourRed);
  return -1;
}

// Sub-folders first, depth first; ".svn" and the like are not walked. A link back to a
// folder of the current descent would be walked forever: kFolderAlreadyOpen says that
// the folder is to be passed over whole.
int PackageBuild::addSubfolderFiles(const std::string& baseFolder, const std::string& currentFolder,
                                    FolderState& state) {
  platform::FileIdentity identity = {0, 0};
  const int known = platform::fileIdentity(currentFolder.c_str(), &identity);
  if (known == platform::kErrNotFound && currentFolder == baseFolder) return 0;
  if (known != 0) return cantReadFolder(currentFolder);
  for (const platform::FileIdentity& open : state.openFolders)
    if (open == identity) return kFolderAlreadyOpen;

  std::vector<std::string> subfolders;
  platform::FindData data;
  platform::Find* find = nullptr;
  const int listed = platform::findFirst(joinPath(currentFolder, "*.*").c_str(), &data, &find);
  if (listed != 0 && listed != platform::kErrNotFound) return cantReadFolder(currentFolder);
  if (listed == 0) {
    do {
      if ((data.attributes & platform::kAttrDirectory) && data.name[0] != '.') subfolders.push_back(data.name);
    } while (platform::findNext(find, &data) == 0);
    platform::findClose(find);
  }
  state.openFolders.push_back(identity);
  int result = 0;
  for (const std::string& subfolder : subfolders)
    if ((result = addGroupFiles(baseFolder, joinPath(currentFolder, subfolder), state)) != 0) break;
  state.openFolders.pop_back();
  return result;
}

}  // namespace builder
