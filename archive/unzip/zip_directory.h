// Reads an archive's central directory: the members in central directory order with
// the fields extraction and the info function need, names converted to ANSI.
//
// Nothing in the archive is trusted: the end record is searched in the last 64 KB
// plus its own size, the central directory must lie between the start of the file
// and the end record, memory is allocated by the size of what was found in the file
// (never by a count the archive states), and every header is read through a bounds
// check. Failures (recorded in `failure`):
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

#include "archive/unzip/failure.h"

namespace platform {
struct File;
}

namespace unzip {

struct Member {
  uint64_t localOffset;  // of the local header in the file, preamble included
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint32_t crc;
  uint32_t externalAttributes;
  uint16_t versionMadeBy;
  uint16_t flags;
  uint16_t method;
  uint16_t dosTime;
  uint16_t dosDate;
  uint32_t nameOffset;  // into ZipDirectory::names: zero-terminated ANSI
  uint32_t nameLength;
};

struct ZipDirectory {
  platform::File* file = nullptr;
  uint64_t fileSize = 0;
  uint64_t centralStart = 0;  // member data ends here at the latest
  uint32_t count = 0;
  Member* members = nullptr;
  char* names = nullptr;

  ZipDirectory() = default;
  ~ZipDirectory() { close(); }
  ZipDirectory(const ZipDirectory&) = delete;
  ZipDirectory& operator=(const ZipDirectory&) = delete;

  // Opens the archive at path (a Windows path) and reads its central directory.
  // ansiNames: the names are ANSI already (no OEM conversion). 0 or the failure code.
  int open(const char* path, bool ansiNames, Failure* failure);
  void close();

  const char* name(uint32_t i) const { return names + members[i].nameOffset; }
};

}  // namespace unzip
