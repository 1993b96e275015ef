// Writes one entry into the temporary archive: a file compressed anew (or stored), a
// directory, or an old entry copied unchanged.
//
// A file is read in pieces of kPieceSize bytes, each added to the CRC-32 and handed
// to raw deflate (zlib, window bits -15, memory level 8). A file that fits in the
// first piece is compressed in memory and written stored when deflate would not make
// it smaller; a larger file gets a provisional local header (flag bit 3) that is
// rewritten with the final values once its data is written. Empty files and
// directories are stored; so are names with a store suffix when the list is in force.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "archive/zip/output_file.h"
#include "archive/zip/stored_name.h"
#include "archive/zip/zip_call.h"
#include "archive/zip/zip_entry.h"
#include "platform/memory.h"

struct z_stream_s;

namespace platform {
struct File;
}

namespace zipengine {

constexpr size_t kPieceSize = 256 * 1024;
// compress() result for a file that cannot be opened (not an engine code).
constexpr int kCannotOpen = -1;

// The 30 bytes of an entry's local header.
void encodeLocalHeader(const ZipEntry& entry, uint16_t nameLength, uint8_t* header);

class EntryWriter {
 public:
  EntryWriter(Call& call, OutputFile& out);
  ~EntryWriter();
  EntryWriter(const EntryWriter&) = delete;
  EntryWriter& operator=(const EntryWriter&) = delete;

  // Buffers and the deflate stream: 0, or 4 when memory is short.
  int init();

  // Writes source as a new entry under the stored name and fills entry (method,
  // sizes, CRC, offset...). 0, kCannotOpen, or an engine code (11 read, 14 write,
  // 9 cancelled, 6 too large).
  int compress(const NewName& source, const StoredName& storedName, ZipEntry* entry);
  // Copies an entry of the old archive unchanged and records its new offset.
  // 0 or an engine code (11 read, 14 write, 9 cancelled).
  int copy(platform::File* archive, ZipEntry* entry);
  // Copies bytes of the old archive as they are (a preamble).
  int copyBytes(platform::File* archive, uint64_t offset, uint64_t size, bool poll);

 private:
  bool storedBySuffix(const std::string& path) const;
  int writeHeader(const ZipEntry& entry);
  int deflatePiece(const uint8_t* data, size_t size, bool last, uint64_t* written);
  int compressSmall(const NewName& source, size_t size, ZipEntry* entry, bool store);
  int compressLarge(const NewName& source, platform::File* file, size_t firstSize, uint64_t total, ZipEntry* entry,
                    bool store);

  Call& call_;
  OutputFile& out_;
  std::unique_ptr<uint8_t[], platform::MemoryFree> in_;
  std::unique_ptr<uint8_t[], platform::MemoryFree> scratch_;
  size_t scratchSize_ = 0;
  z_stream_s* stream_ = nullptr;
};

}  // namespace zipengine
