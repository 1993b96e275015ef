// One entry of an archive as the zip engine keeps it between reading the old central
// directory and writing the new one.
#pragma once
#include <stdint.h>

#include <string>

#include "archive/common/dos_time.h"

namespace zipengine {

struct ZipEntry {
  std::string name;        // internal name in ANSI, as the engine compares names
  std::string storedName;  // the name's bytes as the archive holds them
  uint16_t versionMadeBy = 0;
  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  archive::DosDateTime time{};
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  std::string centralExtra;  // kept as it was for entries copied unchanged
  std::string comment;

  // Where the entry lies in its archive: the local header, its length (30 + name +
  // extra) and the data descriptor that follows the data (0, 12, 16, 20 or 24 bytes).
  uint64_t localOffset = 0;
  uint32_t localHeaderSize = 0;
  uint32_t descriptorSize = 0;

  // Selection: the file on disk that may replace it.
  bool selected = false;
  std::string path;
  archive::DosDateTime fileTime{};
  uint32_t fileAttributes = 0;

  bool isDirectory() const { return !name.empty() && name.back() == '/'; }
  // Bytes from the local header to the end of the data descriptor.
  uint64_t span() const { return uint64_t{localHeaderSize} + compressedSize + descriptorSize; }
};

// A file found on disk that becomes a new entry.
struct NewName {
  std::string path;  // file system path
  std::string name;  // internal name (ANSI)
  std::string key;   // the name as it will read back from the archive, lower case
  archive::DosDateTime time{};
  uint32_t attributes = 0;
  bool isDirectory = false;
};

// DOS date and time as one comparable number.
inline uint32_t dosStamp(archive::DosDateTime t) { return uint32_t{t.date} << 16 | t.time; }

}  // namespace zipengine
