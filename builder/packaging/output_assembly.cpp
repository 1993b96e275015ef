// The two installers of a build: the web installation's setup.exe, and the single-exe
// installer that carries the whole Package after the installer image.
#include <cstring>

#include "build_paths.h"
#include "builder/project/whole_file.h"
#include "package_build.h"
#include "piece_copy.h"
#include "strings/texts.h"

namespace builder {

std::string PackageBuild::installerImagePath() const { return joinPath(options_.programDirectory, "setup.exe"); }

bool PackageBuild::readWholeFile(const std::string& path, std::string& content) {
  return reportRead(builder::readWholeFile(path, content), path);
}

bool PackageBuild::reportRead(int textId, const std::string& path) {
  if (textId == kTextCantAllocate)
    message(textId, kColourRed);
  else if (textId != 0)
    message(textId, path, kColourRed);
  return textId == 0;
}

bool PackageBuild::appendInPieces(const std::string& path, platform::File* exe, bool image, uint64_t offset,
                                  uint64_t* size) {
  PieceSource source;
  std::vector<BytePatch> patches;
  int result = source.open(path);
  if (result == 0 && image) result = source.textAreaPatch(package::kWebAddressMarker, settings_.webSite, patches);
  if (result == 0 && image) result = source.textAreaPatch(package::kWebPathMarker, settings_.webPath, patches);
  if (!reportRead(result, path)) return false;
  // Offsets and sizes are 32-bit in the directory: a larger package cannot be found.
  if (offset + source.size() > 0xFFFFFFFFu) result = PieceSource::kCopyCantWrite;
  if (result == 0) result = source.copyTo(exe, patches);
  if (result == PieceSource::kCopyCantWrite) {
    message(kTextCantWrite, singleExePath_, kColourRed);
    return false;
  }
  *size = source.size();
  return reportRead(result, path);
}

void fillInstallerTextAreas(std::string& image, const std::string& webSite, const std::string& webPath) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&image[0]);
  package::fillTextArea(bytes, image.size(), package::kWebAddressMarker, webSite.c_str());
  package::fillTextArea(bytes, image.size(), package::kWebPathMarker, webPath.c_str());
}

int PackageBuild::writeWebSetup() {
  const std::string path = joinPath(outputDirectory_, "setup.exe");
  messagef(kColourBlue, kTextBuildingFile, "setup.exe");
  std::string image;
  if (!readWholeFile(installerImagePath(), image)) return kCantReadInstaller;
  fillInstallerTextAreas(image, settings_.webSite, settings_.webPath);
  return writeWholeFile(path, image.data(), image.size());
}

namespace {

// The single-exe file while it is written: deleted unless it was completed, so that no
// installer without its package is left where the author expects a good one.
class SingleExeFile {
 public:
  explicit SingleExeFile(std::string path) : path_(std::move(path)) {}
  ~SingleExeFile() {
    if (file_) platform::fileClose(file_);
    if (!complete_) platform::fileDelete(path_.c_str());
  }
  bool create() {
    return platform::fileOpen(path_.c_str(), platform::kOpenWrite, platform::kShareRead, &file_) == 0;
  }
  bool write(const void* data, size_t size) { return platform::fileWrite(file_, data, size) == 0; }
  platform::File* handle() const { return file_; }
  bool close() {
    platform::File* file = file_;
    file_ = nullptr;
    complete_ = platform::fileClose(file) == 0;
    return complete_;
  }

 private:
  std::string path_;
  platform::File* file_ = nullptr;
  bool complete_ = false;
};

}  // namespace

int PackageBuild::buildSingleExe() {
  message(kTextStartingExe, singleExePath_, kColourBlue);

  // The packaged files: every *.ZIP of the output directory in search order, then the
  // header. Their names must fit a directory record.
  std::vector<std::string> names = fileNamesMatching(joinPath(outputDirectory_, "*.ZIP"));
  names.push_back("instinfo.txt");
  for (const std::string& name : names) {
    if (name.size() > package::kMaxPackagedName || !checkValue(name)) {
      if (name.size() > package::kMaxPackagedName) message(kTextNameTooLong, name, kColourRed);
      return -1;
    }
  }

  SingleExeFile exe(singleExePath_);
  if (!exe.create()) {
    message(kTextCantCreate, singleExePath_, kColourRed);
    return -1;
  }
  // The image and the Package files are copied in pieces: a Package of any size
  // builds in the same memory.
  uint64_t offset = 0;
  if (!appendInPieces(installerImagePath(), exe.handle(), true, 0, &offset)) return -1;

  std::vector<uint8_t> directory(names.size() * package::kDirectoryRecordSize, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = joinPath(outputDirectory_, names[i]);
    message(kTextAddingToExe, path, kColourGreen);
    uint64_t size = 0;
    if (!appendInPieces(path, exe.handle(), false, offset, &size)) return -1;
    uint8_t record[package::kDirectoryRecordSize];
    package::writeDirectoryRecord(names[i].c_str(), static_cast<uint32_t>(offset), static_cast<uint32_t>(size),
                                  record);
    std::memcpy(&directory[i * package::kDirectoryRecordSize], record, sizeof record);
    offset += size;
  }
  uint8_t trailer[package::kTrailerSize];
  package::writeTrailer(static_cast<uint32_t>(offset), static_cast<uint32_t>(names.size()), trailer);
  if (offset + directory.size() + sizeof trailer > 0xFFFFFFFFu || !exe.write(directory.data(), directory.size()) ||
      !exe.write(trailer, sizeof trailer) || !exe.close()) {
    message(kTextCantWrite, singleExePath_, kColourRed);
    return -1;
  }
  message(kTextDone, kColourBlue);
  return 0;
}

}  // namespace builder
