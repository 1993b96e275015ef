// The first part of a run, on the worker thread: find the Package (appended to the own
// executable, in the existing installation when uninstalling, or on the web server),
// read and check its header, fetch filelist.zip, extract filelist.txt and unicows.dll
// into the work folder, load the library and split the file list. At the end the run's
// state holds everything the options dialog and the installation need.
#pragma once

#include "installer/core/acquire_ports.h"
#include "installer/core/acquire_state.h"

namespace installer {

// Run codes of the acquisition (the header's are in acquire_lists.h).
enum AcquireCode {
  kAcquireNoConnection = -1,
  kAcquireNoHeader = -2,
  kAcquireNoFilelist = -8,
  kAcquireCannotCreate = -9,
  kAcquireCannotWrite = -10,
  kAcquireCannotUnzip = -11,
  kAcquireCannotOpenList = -12,
  kAcquireCannotReadList = -13,
  kAcquireNoLibrary = -111,
  kAcquireMissingEntry = -112,
};

class PackageAcquisition {
 public:
  PackageAcquisition(RunState& state, const AcquirePorts& ports) : state_(state), ports_(ports) {}
  // 0 when the Package is in memory; else a negative run code with the run's error
  // message set, and the work folder and its temporary files removed.
  int run();

 private:
  void askUninstall();
  void readAppendedPackage();
  int connect();
  // instinfo.txt or filelist.zip from the run's source.
  bool fetch(const char* name, int64_t size, FileBuffer* out, bool showDownload);
  int writeTemporaryArchive(const std::string& archive);
  int extractFileList(const std::string& archive);
  int loadLibrary();
  int readFileList();
  int fail(int code, int textId, const std::string& argument);
  void removeWorkFolder();

  RunState& state_;
  AcquirePorts ports_;
};

}  // namespace installer
