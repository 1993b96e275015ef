// Where the build writes, and what it refuses before it erases or writes anything:
// the erase step deletes every file of the output directory, so that directory must
// be one the author made for the build.
#include "archive/common/path_text.h"
#include "archive/common/wildcard.h"
#include "build_paths.h"
#include "package_build.h"
#include "strings/texts.h"

namespace builder {

namespace {

// Paths compare without regard to case, as Windows compares them.
std::string folded(std::string text) {
  for (char& c : text) c = archive::lowerAnsi(c);
  return text;
}

std::string withoutTrailingBackslash(std::string path) {
  while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  return path;
}

// The full path, "." and ".." resolved, without a trailing backslash (except a root's).
std::string normalized(const std::string& path) {
  char full[platform::kMaxPath * 4];
  if (platform::fullPath(path.c_str(), full, sizeof full) != 0) return withoutTrailingBackslash(path);
  return withoutTrailingBackslash(full);
}

// What a full path resolves to on the disk: links and junctions followed, so that an
// output directory that reaches a protected folder through one is found out.
std::string realPath(const std::string& path) {
  if (path.empty()) return path;
  char real[platform::kMaxPath * 4];
  if (platform::finalPath(path.c_str(), real, sizeof real) != 0) return path;
  return withoutTrailingBackslash(real);
}

// The full path of a project path: a relative one ("output\web") is taken from the
// project's directory, so that a build gives the same result from any directory.
std::string resolve(const std::string& projectDirectory, std::string path) {
  path = backslashed(path);
  if (path.empty()) return path;
  // "C:" alone is the current directory of drive C:, but the window stores "C:\" so.
  if (path.size() == 2 && path[1] == ':') path += '\\';
  if (!isAbsolutePath(path) && path[0] != '\\' && !projectDirectory.empty())
    path = projectDirectory + "\\" + path;
  return normalized(path);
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
  const std::string a = folded(inner), b = folded(outer);
  if (a.compare(0, b.size(), b) != 0) return false;
  return a.size() == b.size() || a[b.size()] == '\\' || b.back() == '\\';
}

// What the build reads from one member of a folder: a file, or a group's folder and mask.
struct SourceMember {
  std::string folder;  // full path, no trailing backslash
  std::string real;    // the folder with links followed
  std::string name;    // file name or mask
  bool wildcard, recursive;
};

// Every member of every Feature, as the build will read it.
void sourceMembers(XmlNode* features, const std::string& projectDirectory, std::vector<SourceMember>& members) {
  walkFeatures(features, [&](XmlNode* feature, int, int) {
    forEachFolder(feature, [&](XmlNode* folder) {
      const std::string path = sourceFolderPath(projectDirectory, attributeOr(folder, "value"));
      for (int m = 0; m < folder->childCount(); ++m) {
        XmlNode* member = folder->child(m);
        const std::string source = memberSourcePath(path, member);
        const bool wildcard = source.find_first_of("*?") != std::string::npos;
        const std::string memberFolder = normalized(directoryPart(source));
        members.push_back(SourceMember{memberFolder, realPath(memberFolder), filePart(source), wildcard,
                                       member->name != "file" && attributeNumber(member, "recursive") != 0});
      }
    });
  });
}

// Whether the build would read the file at `realFile` (links followed).
bool readsFile(const std::vector<SourceMember>& members, const std::string& realFile) {
  const std::string folder = folded(directoryPart(realFile)), name = filePart(realFile);
  for (const SourceMember& member : members) {
    const bool inFolder = folder == folded(member.real) || (member.recursive && isSameOrBelow(folder, member.real));
    if (inFolder && (member.wildcard ? archive::dosWildcardMatch(member.name.c_str(), name.c_str())
                                     : folded(member.name) == folded(name)))
      return true;
  }
  return false;
}

// The names the build writes in the output directory besides its *.zip files.
bool isPackageFileName(const std::string& foldedName) {
  static const char* const kNames[] = {"setup.exe", "instinfo.txt", "filelist.txt"};
  for (const char* name : kNames)
    if (foldedName == name) return true;
  return false;
}

}  // namespace

// Every comparison is made on the paths as they resolve on the disk, so that a link or
// a junction cannot lead the erase step or the single-exe file into a protected folder;
// the messages show the paths as the author wrote them.
bool PackageBuild::refuseOutput() {
  outputDirectory_ = resolve(project_.directory(), settings_.webFilesDirectory);
  singleExePath_ = resolve(project_.directory(), settings_.setupFileName);
  if (backslashed(settings_.webFilesDirectory).find_first_not_of('\\') == std::string::npos) {
    message(kTextNoOutputDirectory, kColourRed);
    return true;
  }
  const std::string output = realPath(outputDirectory_);
  if (isRoot(outputDirectory_) || isRoot(output)) {
    message(kTextOutputIsRoot, outputDirectory_, kColourRed);
    return true;
  }
  const bool writesSingleExe = settings_.buildWhat != kBuildOnlyWeb;
  const std::string typedExe = backslashed(settings_.setupFileName);
  if (writesSingleExe && (typedExe.empty() || typedExe.back() == '\\' || typedExe.back() == ':')) {
    message(kTextNoSingleExe, kColourRed);
    return true;
  }
  if (!project_.path().empty() && isSameOrBelow(realPath(project_.directory()), output)) {
    messagef(kColourRed, kTextOutputHoldsSource, outputDirectory_.c_str(), project_.path().c_str());
    return true;
  }
  std::vector<SourceMember> members;
  sourceMembers(project_.featuresNode(), project_.directory(), members);
  for (const SourceMember& member : members) {
    if (isSameOrBelow(member.real, output)) {
      messagef(kColourRed, kTextOutputHoldsSource, outputDirectory_.c_str(), member.folder.c_str());
      return true;
    }
    if (member.recursive && isSameOrBelow(output, member.real)) {
      messagef(kColourRed, kTextOutputInsideGroup, outputDirectory_.c_str(), member.folder.c_str());
      return true;
    }
  }
  const std::string& program = options_.programDirectory;
  const std::string realProgram = realPath(program);
  if (!program.empty() && isSameOrBelow(realProgram, output)) {
    messagef(kColourRed, kTextOutputHoldsSource, outputDirectory_.c_str(), program.c_str());
    return true;
  }
  // The erase step deletes the single-exe file, so it must not be a file the build
  // reads; and the single-exe step packs every *.zip of the output directory.
  const std::string exe = realPath(singleExePath_);
  const std::string exeFolder = folded(directoryPart(exe));
  const std::string exeName = folded(filePart(exe));
  const bool inOutput = exeFolder == folded(output);
  bool refused = (!project_.path().empty() && folded(exe) == folded(realPath(project_.path()))) ||
                 (!program.empty() && exeFolder == folded(realProgram)) || readsFile(members, exe);
  refused = refused || (inOutput && exeName.size() >= 4 && exeName.compare(exeName.size() - 4, 4, ".zip") == 0);
  if (refused) {
    message(kTextSingleExeInOutput, singleExePath_, kColourRed);
    return true;
  }
  // Written over a file of the Package, it would replace what it is made from.
  if (writesSingleExe && inOutput && isPackageFileName(exeName)) {
    message(kTextSingleExeIsPackageFile, singleExePath_, kColourRed);
    return true;
  }
  return false;
}

bool PackageBuild::checkValue(const std::string& value) {
  if (value.find_first_of(",\r\n") == std::string::npos) return true;
  message(kTextValueHasComma, value, kColourRed);
  return false;
}

}  // namespace builder
