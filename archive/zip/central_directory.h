// Reads the central directory of an existing archive through the shared reader
// (archive/common/raw_directory.h), then checks every entry against its local header.
// Nothing in the file is trusted: every size and offset is checked against the file
// before use, no read goes past its end, and no allocation exceeds the file's own size.
// An empty file is an archive without entries; a preamble is kept (preambleSize).
//
// Results: 0; 2 (ZIP_ERR_EOF) when the file ends where a record should be; 3
// (ZIP_ERR_FORMAT) when the structure is invalid. Warnings (a preamble, garbage
// at the end, multiple disk numbers) leave the result 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "archive/common/archive_source.h"
#include "archive/zip/zip_entry.h"

namespace zipengine {

// The shared reader's view of the archive's bytes.
using archive::ArchiveSource;
using archive::MemorySource;

// The reader's messages; their texts are the engine's (zip_texts.h, kTextReaderBase + id).
enum ReaderMessage {
  kReaderMissingEnd,
  kReaderCentralStart,
  kReaderCentralSize,
  kReaderWrongCount,
  kReaderMultipleDisks,
  kReaderPreamble,       // with the preamble's size
  kReaderGarbageAtEnd,
  kReaderNoDescriptor,   // with the entry's name
  kReaderBadDescriptor,
  kReaderBadLocalOffset,
  kReaderNamesDiffer,
  kReaderZeroLengthName, // with the entry's number
  kReaderTruncated,      // with the entry's name, or empty for the end record
};

struct ReaderNote {
  ReaderMessage message;
  std::string subject;  // the name, number or size the message is about
};

struct CentralDirectory {
  std::vector<ZipEntry> entries;  // in central directory order, offsets from the file's start
  uint64_t preambleSize = 0;      // bytes before the first entry (kept when rewriting)
  std::string comment;            // the archive comment
  std::vector<ReaderNote> warnings;
  ReaderNote error{};             // what made the result non-zero
};

// Names flagged UTF-8 (flag bit 11) are decoded; others are ANSI with ansiNames
// (wZipSubOptions bit 11) and OEM otherwise.
int readCentralDirectory(ArchiveSource& source, bool ansiNames, CentralDirectory* out);

}  // namespace zipengine
