// The package build, step by step: refuse an unsafe output directory, erase the old
// build, the web setup.exe, the Features' archives, filelist.zip and instinfo.txt.
#include "build_paths.h"
#include "package_build.h"
#include "strings/texts.h"

namespace builder {

namespace {

// The wait cursor for as long as the build runs, whichever way it ends.
class BusyGuard {
 public:
  explicit BusyGuard(ProjectView& view) : view_(view) { view_.setBusy(true); }
  ~BusyGuard() { view_.setBusy(false); }

 private:
  ProjectView& view_;
};

// Creates a directory and every missing one above it.
void createDirectories(const std::string& path) {
  uint32_t attributes = 0;
  if (path.empty() || platform::fileAttributes(path.c_str(), &attributes) == 0) return;
  const std::string parent = directoryPart(path);
  if (!parent.empty() && parent != path && parent.back() != ':') createDirectories(parent);
  platform::directoryCreate(path.c_str());
}

}  // namespace

int PackageBuild::buildPackage() {
  project_.writeSettings(settings_, view_);
  BusyGuard busy(view_);
  sink_.clear();
  if (refuseOutput()) return -1;
  message(kTextErasing, kColourBlue);
  createDirectories(outputDirectory_);
  createDirectories(directoryPart(singleExePath_));
  eraseOldFiles();
  if (int result = writeWebSetup()) return result;
  message(kTextStartingZips, kColourBlue);

  // The four general settings of the header.
  static const char* const kSettings[4] = {"application-name", "application-version", "company-name",
                                           "install-path"};
  XmlNode* general = findNode(&project_.root(), "cs-general");
  if (!general) {
    message(kTextSettingMissing, "<cs-general>", kColourRed);
    return -1;
  }
  std::string values[4];
  for (int i = 0; i < 4; ++i) {
    XmlNode* setting = findNode(general, kSettings[i]);
    if (!setting) {
      message(kTextSettingMissing, std::string("<") + kSettings[i] + ">", kColourRed);
      return -1;
    }
    values[i] = attributeOr(setting, "value");
    if (!checkValue(values[i])) return -1;
  }

  lines_.clear();
  if (int result = buildFeatures()) return result;
  message(kTextBuildingList, kColourGreen);
  if (int result = writeFileList()) return result;
  if (int result = writeHeader(values)) return result;
  message(kTextDone, kColourBlue);
  return 0;
}

void PackageBuild::eraseOldFiles() {
  // Every file of the output directory goes, whether a build wrote it or not; folders
  // stay. Failures are not errors: a file that stays is overwritten or reported later.
  platform::fileDelete(singleExePath_.c_str());
  for (const std::string& name : fileNamesMatching(joinPath(outputDirectory_, "*.*"))) platform::fileDelete(joinPath(outputDirectory_, name).c_str());
  platform::fileDelete(joinPath(outputDirectory_, "instinfo.txt").c_str());
}

int PackageBuild::writeWholeFile(const std::string& path, const void* data, size_t size) {
  platform::File* file = nullptr;
  if (platform::fileOpen(path.c_str(), platform::kOpenWrite, platform::kShareRead, &file) != 0) {
    message(kTextCantCreate, path, kColourRed);
    return kCantCreateOutput;
  }
  const int written = platform::fileWrite(file, data, size);
  const int closed = platform::fileClose(file);
  if (written != 0 || closed != 0) {
    // A partial file would pass for a good one.
    platform::fileDelete(path.c_str());
    message(kTextCantWrite, path, kColourRed);
    return kCantWriteOutput;
  }
  return 0;
}

int PackageBuild::writeFileList() {
  if (lines_.failed()) {
    message(kTextCantAllocate, kColourRed);
    return -1;
  }
  const std::string listPath = joinPath(outputDirectory_, "filelist.txt");
  if (writeWholeFile(listPath, lines_.data(), lines_.size()) != 0) return -1;
  const std::string archivePath = joinPath(outputDirectory_, "filelist.zip");
  const int zipped = createArchive(archivePath, {listPath, joinPath(options_.programDirectory, "unicows.dll")});
  platform::fileDelete(listPath.c_str());
  if (zipped != 0) {
    message(kTextZipError, archivePath, kColourRed);
    return -1;
  }
  return 0;
}

int PackageBuild::writeHeader(const std::string (&general)[4]) {
  message(kTextBuildingHeader, kColourGreen);
  const std::string headerPath = joinPath(outputDirectory_, "instinfo.txt");
  const std::string archivePath = joinPath(outputDirectory_, "filelist.zip");
  uint32_t size = 0;
  platform::FileTime time = {0, 0};
  if (!getFileInfo(archivePath, &size, &time)) {
    message(kTextGetFileTimeError, archivePath, kColourRed);
    return -1;
  }
  uint32_t excluded = 0;
  for (int row = 0; row < project_.languages().size(); ++row)
    if (row < static_cast<int>(settings_.disabledLanguages.size()) && settings_.disabledLanguages[row])
      excluded |= 1u << (row % 32);
  package::TextBuffer header;
  package::writeHeader(header, general[0].c_str(), general[1].c_str(), general[2].c_str(), general[3].c_str(), size,
                       time, excluded);
  return writeWholeFile(headerPath, header.data(), header.size());
}

}  // namespace builder
