// The one reader of a ZIP archive's end record and central directory, for both
// engines. It finds the end record, locates the directory, and walks its headers;
// what a header means (names, local headers, the engine's messages) is left to the
// engine, which maps each fault to its own code and text.
//
// Nothing in the archive is trusted: the end record is searched in the file's last
// 64 KB plus the records' own sizes, the directory must lie before the end record,
// every allocation is bounded by bytes actually found in the file (never by a count
// the archive states), and every field is read through a bounds check.
//
// The end record chosen is the one nearest the end of the file whose comment ends
// exactly at the end of the file; failing that, the nearest one whose comment fits.
// Bytes before the archive (a self-extractor's program) are found from the end
// record's position: every stored offset is shifted by their length.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/common/archive_source.h"
#include "archive/common/zip_format.h"

namespace archive {

// Where the engines differ; every rule is off by default.
struct DirectoryRules {
  // An empty file is an archive without entries (a writer starts a new one there).
  bool emptyFileIsArchive = false;
  // The directory may stand at its stated offset with bytes between it and the end
  // record, when no central header starts where it would end at the end record.
  bool directoryMayStandApart = false;
  // An end record naming other disks is a fault, not just a note (otherDisks).
  bool refuseOtherDisks = false;
  // ZIP64 records are a fault: a ZIP64 locator before the end record, or a size or
  // offset of 0xFFFFFFFF in the end record or a central header.
  bool refuseZip64 = false;
};

enum class DirectoryFault {
  kNone,
  kNoMemory,
  kReadFailed,           // the source failed to give bytes the file has
  kNoEndRecord,          // no end record signature in the file's tail
  kEndRecordCutShort,    // signatures, but no record with its comment inside the file
  kZip64,
  kOtherDisks,
  kDirectoryTooLarge,    // larger than what precedes the end record
  kOffsetPastStart,      // the stated offset lies past where the directory must start
  kNoDirectoryAtStart,   // no central header where the directory may stand
  kHeaderCutShort,       // the fixed part of header faultEntry runs past the directory
  kHeaderSignature,      // header faultEntry lacks its signature
  kHeaderOverrun,        // the name, extra field or comment of header faultEntry runs past it
  kWrongCount,           // the end record's count (modulo 65536) is not the headers'
};

// One central header's fields as stored, and where its variable parts lie.
struct CentralHeader {
  uint16_t versionMadeBy, versionNeeded, flags, method, dosTime, dosDate;
  uint32_t crc, compressedSize, uncompressedSize;
  uint16_t nameLength, extraLength, commentLength, internalAttributes;
  uint32_t externalAttributes, localOffset;
  uint32_t nameAt;  // in RawDirectory::bytes; the extra field and the comment follow the name
};

// What was read. On a fault from the header walk on, `count` headers before the
// faulty one are there; the end record's fields are there once it was found.
class RawDirectory {
 public:
  RawDirectory() = default;
  ~RawDirectory() { clear(); }
  RawDirectory(const RawDirectory&) = delete;
  RawDirectory& operator=(const RawDirectory&) = delete;
  void clear();

  DirectoryFault fault = DirectoryFault::kNone;
  uint32_t faultEntry = 0;  // the header of a kHeader... fault, from 0

  bool foundEnd = false;    // false only for an empty file taken as an archive
  uint64_t endPosition = 0;  // of the end record's signature
  uint8_t endRecord[zipformat::kEndSize] = {};  // its fixed part as stored
  bool endAtFileEnd = true;  // false: bytes follow the end record's comment
  bool otherDisks = false;   // disk numbers other than 0, or counts that differ
  uint16_t statedCount = 0;
  uint64_t centralStart = 0;  // in the file
  uint64_t centralSize = 0;
  uint64_t shift = 0;         // added to every stored offset: the preamble's length

  uint32_t count = 0;
  CentralHeader* headers = nullptr;
  uint8_t* bytes = nullptr;  // the directory as stored
  uint8_t* comment = nullptr;
  uint16_t commentLength = 0;

  const uint8_t* name(uint32_t i) const { return bytes + headers[i].nameAt; }
  const uint8_t* extra(uint32_t i) const { return name(i) + headers[i].nameLength; }
  const uint8_t* entryComment(uint32_t i) const { return extra(i) + headers[i].extraLength; }
};

// Reads source's end record and central directory into out. Returns out->fault.
DirectoryFault readRawDirectory(ArchiveSource& source, const DirectoryRules& rules, RawDirectory* out);

// How many directories readRawDirectory has read in this process (a test's measure
// of how often a caller goes back to the archive).
uint64_t rawDirectoryReads();

}  // namespace archive
