// Where the build writes, and what it refuses before it erases or writes anything:
// the erase step deletes every file of the output directory, so that directory must
// be one the author made for the build.
#include "build_paths.h"
#include "package_build.h"
#include "strings/texts.h"

namespace {

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string withoutTrailingBackslash(std::string path) {
  while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

// The full path of a project path: a relative one ("output\web") is taken from the
// project's directory, so that a build gives the same result from any directory.
std::string resolve(const std::string& projectDirectory, std::string path) {
  path = backslashed(path);
  if (path.empty()) return path;
  if (!isAbsolutePath(path) && path[0] != '\\' && !projectDirectory.empty())
    path = projectDirectory + "\\" + path;
  char full[platform::kMaxPath * 4];
  if (platform::fullPath(path.c_str(), full, sizeof full) != 0) return withoutTrailingBackslash(path);
  return withoutTrailingBackslash(full);
}

// "C:\", "\\server\share" and anything shorter.
bool isRoot(const std::string& path) {
  if (path.size() <= 3 && path.size() >= 2 && path[1] == ':') return true;
  if (path.size() <= 1) return true;
  if (path.compare(0, 2, "\\\\") == 0) {
    size_t server = path.find('\\', 2);
    return server == std::string::npos || path.find('\\', server + 1) == std::string::npos;
  }
  return false;
}

// True when `inner` is `outer` or lies below it (case-insensitive).
bool isSameOrBelow(const std::string& inner, const std::string& outer) {
  const std::string a = upper(inner), b = upper(outer);
  if (a.compare(0, b.size(), b) != 0) return false;
  return a.size() == b.size() || a[b.size()] == '\\' || b.back() == '\\';
}

}  // namespace

// The source folders of every Feature, as the build reads them, with the recursive flag
// of their groups.
static void sourceFolders(XmlNode* features, const std::string& projectDirectory,
                          std::vector<std::pair<std::string, bool>>& folders) {
  walkFeatures(features, [&](XmlNode* feature, int, int) {
    for (int i = 0; i < feature->childCount(); ++i) {
      if (feature->child(i)->name == "installation-item") continue;
      for (XmlNode* folder = findNode(feature->child(i), "folder"); folder; folder = folder->nextSibling()) {
        if (folder->name != "folder") continue;
        std::string path = withoutTrailingBackslash(sourceFolderPath(projectDirectory, attributeOr(folder, "value")));
        bool recursive = false;
        for (int m = 0; m < folder->childCount(); ++m)
          recursive = recursive || (folder->child(m)->name != "file" && attributeNumber(folder->child(m), "recursive"));
        folders.emplace_back(path, recursive);
      }
    }
  });
}

bool PackageBuild::refuseOutput() {
  outputDirectory_ = resolve(project_.directory(), settings_.webFilesDirectory);
  singleExePath_ = resolve(project_.directory(), settings_.setupFileName);
  if (backslashed(settings_.webFilesDirectory).find_first_not_of('\\') == std::string::npos) {
    message(kTextNoOutputDirectory, kColourRed);
    return true;
  }
  if (isRoot(outputDirectory_)) {
    message(kTextOutputIsRoot, outputDirectory_, kColourRed);
    return true;
  }
  if (!project_.path().empty() && isSameOrBelow(project_.directory(), outputDirectory_)) {
    messagef(kColourRed, kTextOutputHoldsSource, outputDirectory_.c_str(), project_.path().c_str());
    return true;
  }
  std::vector<std::pair<std::string, bool>> folders;
  sourceFolders(project_.featuresNode(), project_.directory(), folders);
  for (const auto& folder : folders) {
    if (isSameOrBelow(folder.first, outputDirectory_)) {
      messagef(kColourRed, kTextOutputHoldsSource, outputDirectory_.c_str(), folder.first.c_str());
      return true;
    }
    if (folder.second && isSameOrBelow(outputDirectory_, folder.first)) {
      messagef(kColourRed, kTextOutputInsideGroup, outputDirectory_.c_str(), folder.first.c_str());
      return true;
    }
  }
  // The erase step deletes the single-exe file; the single-exe step packs every *.zip
  // of the output directory.
  const bool isProject = !project_.path().empty() && upper(singleExePath_) == upper(project_.path());
  const std::string exeName = upper(filePart(singleExePath_));
  const bool packsItself = upper(directoryPart(singleExePath_)) == upper(outputDirectory_) &&
                           exeName.size() >= 4 && exeName.compare(exeName.size() - 4, 4, ".ZIP") == 0;
  if (isProject || packsItself) {
    message(kTextSingleExeInOutput, singleExePath_, kColourRed);
    return true;
  }
  return false;
}

bool PackageBuild::checkValue(const std::string& value) {
  if (value.find_first_of(",\r\n") == std::string::npos) return true;
  message(kTextValueHasComma, value, kColourRed);
  return false;
}
