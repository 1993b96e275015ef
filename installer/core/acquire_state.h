// What a run knows once its Package is acquired: the header's fields, the Package's
// directory when it is appended, the three kinds of file-list line, and the two files
// kept whole so that the installation folder receives them at the end.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "installer/core/command_line.h"
#include "installer/core/web_source.h"
#include "package/package_format.h"
#include "platform/memory.h"

namespace installer {

// A whole file in memory. Allocated through the platform seam, so that a test can
// make the allocation fail: the installer shows "Memory allocation error" then.
class FileBuffer {
 public:
  FileBuffer() = default;
  // False when memory is short (the buffer stays empty).
  bool allocate(size_t size);
  void reset() { bytes_.reset(); size_ = 0; }
  uint8_t* data() { return static_cast<uint8_t*>(bytes_.get()); }
  const uint8_t* data() const { return static_cast<const uint8_t*>(bytes_.get()); }
  size_t size() const { return size_; }
  bool empty() const { return bytes_ == nullptr; }

 private:
  std::unique_ptr<void, platform::MemoryFree> bytes_;
  size_t size_ = 0;
};

struct RunState {
  CommandLine commandLine;
  std::string ownPath;             // the running program's file
  std::string temporaryFolder;     // ends with a backslash
  std::string programFilesFolder;  // without a trailing backslash
  std::string webServer, webPath;  // the image's two text areas

  bool uninstallMode = false;  // the user confirmed the uninstall question
  bool embedded = false;       // the appended directory was read
  std::vector<package::DirectoryEntry> directory;

  std::string product, version, company, installDirectory;
  uint32_t filelistSize = 0;
  uint32_t excludedLanguages = 0;

  std::string workFolder;  // temporary folder + "veldsetup"
  FileBuffer instinfo, filelist;
  std::vector<std::string> featureLines, fileSetLines, fileLines;  // newline kept

  std::unique_ptr<WebSource> web;  // the connection of a web installation, for the run

  // Why the run failed: the message and the system's error code (0 when none).
  std::string errorMessage;
  uint32_t systemError = 0;

  // The work folder's file of that name.
  std::string workFile(const char* name) const { return workFolder + "\\" + name; }
};

}  // namespace installer
