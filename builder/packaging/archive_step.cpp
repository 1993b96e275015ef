// The two calls the build makes for every packaged file and archive: its size and local
// time, and the zip engine.
#include "archive/common/message_display.h"
#include "archive/zip/zip_request.h"
#include "package_build.h"

namespace builder {

namespace {

int32_t ARCHIVE_CALLBACK goOn(const char*, uint32_t, void*) { return 0; }

// The zip engine's messages on the command line: its errors and warnings become red
// lines, and every question gets the answer that ends the operation, never a box.
int32_t ARCHIVE_CALLBACK engineMessageToSink(uint32_t type, uint32_t style, int32_t, int32_t, char* text,
                                             const char*, void* userData) {
  if (type == archive::kMessageTextLookup) return 0;  // keep the engine's text
  if (text && *text) static_cast<BuildSink*>(userData)->add(text, kColourRed);
  switch (style & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    default: return IDOK;
  }
}

}  // namespace

bool PackageBuild::getFileInfo(const std::string& path, uint32_t* size, platform::FileTime* localTime) {
  platform::File* file = nullptr;
  // No sharing: a file another program holds open is not packaged half-written.
  if (platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareNone, &file) != 0) return false;
  platform::FileTime utc = {0, 0};
  uint64_t bytes = 0;
  const bool ok = platform::fileLastWriteTime(file, &utc) == 0 && platform::fileSize(file, &bytes) == 0;
  platform::fileClose(file);
  if (!ok) return false;
  *size = static_cast<uint32_t>(bytes);
  *localTime = platform::toLocalFileTime(utc);
  return true;
}

int PackageBuild::createArchive(const std::string& archivePath, const std::vector<std::string>& sources) {
  // The item list grows with the archive: no fixed limit on the number of files.
  const std::string items = zipengine::quotedItemList(sources);
  ZIPCOMMAND command;
  zipengine::fillAddCommand(&command, archivePath.c_str(), items.c_str());
  command.lpMajorStatus = goOn;
  // Every file the build lists is packaged, hidden or not: a file line whose file the
  // archive lacks would stop every installation.
  command.includeSysHiddenFlag = 1;
  if (options_.engineMessagesToSink) {
    command.lpMessageDisplay = engineMessageToSink;
    command.lpMessageDisplayData = &sink_;
  }
  zipEngineStartup(nullptr);
  return zipExecute(&command);
}

}  // namespace builder
