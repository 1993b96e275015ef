/*
 * Runs the acquisition as a fixed sequence in run(). It decides on uninstalling, looks for a
 * directory appended to the own executable, and connects to the web only when neither applies. It
 * then fetches and parses instinfo.txt, fetches filelist.zip at the header's size, writes and
 * extracts it in the work folder, loads the library and splits the file list. Each step reports
 * failure as a negative run code with state_.errorMessage set, and run() stops at the first one.
 * fetch picks its source from the flags the first two steps set, so those must come before any
 * fetch.
 */
#include "installer/core/acquire_package.h"

#include <stdlib.h>

#include "archive/unzip/unzip.h"
#include "installer/core/acquire_lists.h"
#include "installer/core/acquire_readers.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

constexpr char kHeaderFile[] = "instinfo.txt";
constexpr char kFilelistFile[] = "filelist.zip";
constexpr char kTemporaryArchive[] = "filellist.zip";  // the name the work folder has always used
constexpr char kListFile[] = "filelist.txt";
constexpr char kLibraryFile[] = "unicows.dll";

}  // namespace

// Formats the installer text with one argument into the run's message and passes the code through,
// so a caller can return the result directly.
int PackageAcquisition::fail(int code, int textId, const std::string& argument) {
  state_.errorMessage = platform::formatText(texts::installerText(textId), argument);
  return code;
}

// Only what the run put there: a folder the user keeps other files in stays.
void PackageAcquisition::removeWorkFolder() {
  for (const char* name : {kTemporaryArchive, kListFile, kLibraryFile}) {
    platform::fileDelete(state_.workFile(name).c_str());
  }
  platform::directoryRemove(state_.workFolder.c_str());
}

void PackageAcquisition::askUninstall() {
  if (state_.commandLine.existingFolder.empty()) return;
  // The product is not known before instinfo.txt is read: the question names the folder.
  std::string question = platform::formatText(texts::installerText(kInstallerTextReallyUninstall),
                                              state_.commandLine.existingFolder);
  // A No answer, or no existing folder on the command line, leaves uninstallMode false and the run
  // installs.
  state_.uninstallMode = ports_.questions->askYesNo(question);
}

void PackageAcquisition::readAppendedPackage() {
  platform::File* file = nullptr;
  // When the own executable cannot be opened, embedded stays false and a non-uninstall run goes on
  // to connect to the web.
  if (platform::fileOpen(state_.ownPath.c_str(), platform::kOpenRead, platform::kShareRead, &file) != 0) return;
  bool found = false;
  package::DirectoryEntry* entries = nullptr;
  int count = package::readPackageDirectory(file, &found, &entries);
  platform::fileClose(file);
  // A negative count or no directory found leaves embedded false; entries is released in every
  // case once the open succeeded.
  if (count >= 0 && found) {
    state_.directory.assign(entries, entries + count);
    state_.embedded = true;
  }
  free(entries);
}

int PackageAcquisition::connect() {
  ports_.progress->setStatus(kInstallerTextConnecting);
  ports_.progress->setCurrentBar(50);
  ports_.progress->setTotalBar(0);
  // A program without a web factory is reported the same way as a connection object that could not
  // be made.
  state_.web = ports_.makeWebSource ? ports_.makeWebSource() : nullptr;
  if (state_.web == nullptr) {
    state_.errorMessage = texts::installerText(kInstallerTextInternetInit);
    return kAcquireNoConnection;
  }
  WebFailure failure;
  if (state_.web->connect(state_.webServer, &failure) != 0) {
    state_.errorMessage = failure.message;
    state_.systemError = failure.systemError;
    return kAcquireNoConnection;
  }
  return 0;
}

bool PackageAcquisition::fetch(const char* name, int64_t size, FileBuffer* out, bool showDownload) {
  ReadResult result;
  // Uninstall mode is checked first, so its files come from the existing installation whatever
  // else is set.
  if (state_.uninstallMode) {
    result = readFromInstallation(state_, name, &size, out);
  } else if (state_.embedded) {
    result = readFromDirectory(state_, name, &size, out);
  } else {
    // Only the download moves the current bar, from 10 to 90, and only when showDownload is set,
    // as it is for filelist.zip.
    result = download(state_, name, &size, out, showDownload ? ports_.progress : nullptr, 10, 90);
  }
  return result == kReadOk;
}

int PackageAcquisition::writeTemporaryArchive(const std::string& archive) {
  platform::directoryCreate(state_.workFolder.c_str());  // an existing folder is fine
  ports_.progress->setCurrentBar(20);
  platform::File* file = nullptr;
  if (platform::fileOpen(archive.c_str(), platform::kOpenWrite, platform::kShareNone, &file) != 0) {
    removeWorkFolder();
    return fail(kAcquireCannotCreate, kInstallerTextCannotCreate, archive);
  }
  ports_.progress->setCurrentBar(30);
  int written = platform::fileWrite(file, state_.filelist.data(), state_.filelist.size());
  int closed = platform::fileClose(file);
  // Both the write and the close must succeed; either failure removes the work folder before the
  // message names the archive.
  if (written != 0 || closed != 0) {
    removeWorkFolder();
    return fail(kAcquireCannotWrite, kInstallerTextCannotWrite, archive);
  }
  return 0;
}

int PackageAcquisition::extractFileList(const std::string& archive) {
  ports_.progress->setCurrentBar(40);
  ZipItemInfo info = {};
  UNZIPCMDSTRUCT command = {};
  command.structSize = UNZIP_GENERATION_SIZE_3;
  command.Function = UNZIP_EXTRACT;
  command.lpszZIPFile = archive.c_str();
  // Only these two names are asked for, with the work folder as the destination.
  command.lpszFilespec = "filelist.txt unicows.dll";
  command.index = -1;
  command.lpszDestination = state_.workFolder.c_str();
  command.overWriteFlag = 1;
  command.quietFlag = 1;
  command.noDirectoryNamesFlag = 1;
  command.recurseFlag = 1;
  command.zInfo = &info;
  // A nonzero unzip code goes into the message after the archive name and an empty second
  // argument.
  int32_t code = unzipExecuteSilently(&command);
  if (code != 0) {
    removeWorkFolder();
    state_.errorMessage =
        platform::formatText(texts::installerText(kInstallerTextCannotUnzip), archive, "", code);
    return kAcquireCannotUnzip;
  }
  return 0;
}

int PackageAcquisition::loadLibrary() {
  ports_.progress->setCurrentBar(60);
  // Once extracted the archive is no longer needed, so it is deleted before the library is tried.
  platform::fileDelete(state_.workFile(kTemporaryArchive).c_str());
  std::string path = state_.workFile(kLibraryFile);
  uint32_t systemError = 0;
  ResourceLibrary::Result result = ports_.library->load(path, &systemError);
  if (result == ResourceLibrary::kLoaded) return 0;
  removeWorkFolder();
  state_.systemError = systemError;
  // The library's two failure results map to the run codes of the same values; on failure the work
  // folder is removed, together with the extracted library.
  return fail(result == ResourceLibrary::kNoLibrary ? kAcquireNoLibrary : kAcquireMissingEntry,
              kInstallerTextCannotLoad, path);
}

int PackageAcquisition::readFileList() {
  std::string path = state_.workFile(kListFile);
  // -1: the list's size is not known in advance, so any size is accepted.
  int64_t size = -1;
  FileBuffer list;
  ReadResult result = readFileAt(state_, path, &size, &list);
  if (result != kReadOk) {
    // The library stays loaded for the run, so only the list itself can go.
    platform::fileDelete(path.c_str());
    // The reader already set the cannot-open message; every other failure, memory included, is
    // reported with the cannot-read text instead.
    if (result == kReadCannotOpen) return kAcquireCannotOpenList;
    return fail(kAcquireCannotReadList, kInstallerTextCannotRead, path);
  }
  ports_.progress->setCurrentBar(70);
  splitFileList(reinterpret_cast<const char*>(list.data()), list.size(), state_);
  ports_.progress->setCurrentBar(100);
  // After this delete only the loaded library is left of the run's files in the work folder.
  platform::fileDelete(path.c_str());
  return 0;
}

int PackageAcquisition::run() {
  askUninstall();
  if (!state_.uninstallMode) readAppendedPackage();
  // Embedded and uninstall runs read local files, so only a web run connects.
  if (!state_.uninstallMode && !state_.embedded) {
    int code = connect();
    if (code != 0) return code;
  }

  ports_.progress->setStatus(kInstallerTextReadingInfo);
  ports_.progress->setCurrentBar(10);
  ports_.progress->setTotalBar(5);
  // Size -1 because nothing says how large instinfo.txt is; the header itself gives filelist.zip's
  // expected size.
  if (!fetch(kHeaderFile, -1, &state_.instinfo, false)) return kAcquireNoHeader;
  int code = readRunHeader(reinterpret_cast<const char*>(state_.instinfo.data()), state_.instinfo.size(), state_);
  if (code != 0) return code;
  ports_.progress->setTitle(platform::formatText(texts::installerText(kInstallerTextTitle), state_.product,
                                                 state_.version, state_.company));

  ports_.progress->setStatus(kInstallerTextReadingInfo);
  ports_.progress->setCurrentBar(10);
  ports_.progress->setTotalBar(5);
  // The header's filelistSize is the expected size, so a filelist.zip of any other size fails as
  // kAcquireNoFilelist.
  if (!fetch(kFilelistFile, state_.filelistSize, &state_.filelist, true)) return kAcquireNoFilelist;

  // temporaryFolder ends with a backslash, so this names a direct subfolder of it.
  state_.workFolder = state_.temporaryFolder + "veldsetup";
  std::string archive = state_.workFile(kTemporaryArchive);
  if ((code = writeTemporaryArchive(archive)) != 0) return code;
  if ((code = extractFileList(archive)) != 0) return code;
  if ((code = loadLibrary()) != 0) return code;
  return readFileList();
}

}  // namespace installer
