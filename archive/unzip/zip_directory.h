// Opens an archive for one call and gives its members in central directory order with
// the fields extraction and the info function need, names converted to ANSI. The
// directory is read by the shared reader (archive/common/raw_directory.h), which
// trusts nothing in the file; this engine also refuses what it cannot extract
// (other disks, ZIP64) and accepts a directory standing apart from the end record.
// A list the thread's cache holds for the unchanged archive is used as it is.
// Failures (recorded in `failure`):
//   9  "Problem opening ZIP file"    the file cannot be opened
//   9  "Problem reading ZIP file"    a read fails
//   9  "No valid ZIP file indicated" no end record (not an archive, or cut short)
//   26 (no detail)                   the end record names another disk
//   3  "central dir start is incorrect", "central dir size is incorrect",
//      "wrong count in end of central dir"
//   3  "ZIP64 archives are not supported"
//   4  "Error allocating memory from local heap"
// A preamble before the archive (a self-extractor) is found from the end record's
// position and the offsets are shifted by it.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/unzip/directory_cache.h"
#include "archive/unzip/failure.h"

namespace platform {
struct File;
}

namespace unzip {

struct ZipDirectory {
  platform::File* file = nullptr;
  uint64_t fileSize = 0;
  // The member list, owned by the cache passed to open().
  uint64_t centralStart = 0;
  uint32_t count = 0;
  const Member* members = nullptr;
  const char* names = nullptr;

  ZipDirectory() = default;
  ~ZipDirectory() { close(); }
  ZipDirectory(const ZipDirectory&) = delete;
  ZipDirectory& operator=(const ZipDirectory&) = delete;

  // Opens the archive at path (a Windows path; fullPath names it for the cache) and
  // takes its member list from the cache or reads it into the cache. ansiNames: the
  // names are ANSI already (no OEM conversion). 0 or the failure code.
  int open(const char* path, const char* fullPath, bool ansiNames, DirectoryCache* cache, Failure* failure);
  void close();

  const char* name(uint32_t i) const { return names + members[i].nameOffset; }
};

}  // namespace unzip
