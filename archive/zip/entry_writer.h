// Writes one entry into the temporary archive, on the calling thread: a file's
// compressed form as a compressor delivers it (entry_compressor.h), with its headers
// and status reports, a directory, or an old entry copied unchanged.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "archive/zip/compression_supply.h"
#include "archive/zip/output_file.h"
#include "archive/zip/stored_name.h"
#include "archive/zip/zip_call.h"
#include "archive/zip/zip_entry.h"
#include "platform/memory.h"

namespace platform {
struct File;
}

namespace zipengine {

// The 30 bytes of an entry's local header.
void encodeLocalHeader(const ZipEntry& entry, uint16_t nameLength, uint8_t* header);

class EntryWriter {
 public:
  EntryWriter(Call& call, OutputFile& out);
  ~EntryWriter();
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  // The copy buffer: 0, or 4 when memory is short.
  int init();

  // Writes source as a new entry under the stored name and fills entry (method,
  // sizes, CRC, offset...); its data is the call's file number `job` from supply.
  // 0, kCannotOpen, or an engine code (11 read, 14 write, 9 cancelled, 6 too large).
  int compress(const NewName& source, const StoredName& storedName, ZipEntry* entry, CompressionSupply& supply,
               size_t job);
  // Copies an entry of the old archive unchanged and records its new offset.
  // 0 or an engine code (11 read, 14 write, 9 cancelled).
  int copy(platform::File* archive, ZipEntry* entry);
  // Copies bytes of the old archive as they are (a preamble).
  int copyBytes(platform::File* archive, uint64_t offset, uint64_t size, bool poll);

 private:
  class EntryOutput;
  int writeHeader(const ZipEntry& entry);

  Call& call_;
  OutputFile& out_;
  std::unique_ptr<uint8_t[], platform::MemoryFree> in_;
};

}  // namespace zipengine
