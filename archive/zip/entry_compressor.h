// The compressed form of one file, made without touching the archive: the file is
// read in pieces of kPieceSize bytes, each added to the CRC-32 and handed to raw
// deflate (zlib, window bits -15, memory level 8). What it makes goes to a sink, in
// the order the archive and the status reports need it. The sink is either the
// archive itself (one thread) or a queue that the calling thread replays later
// (compress_pool.h), so both give the same bytes and the same reports.
//
// A file that fits in the first piece is compressed in memory and stored when
// deflate would not make it smaller; a larger file gets a provisional local header
// that is rewritten with the final values once its data is written. Empty files are
// stored; so are names with a store suffix when the list is in force.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "archive/zip/zip_context.h"
#include "archive/zip/zip_entry.h"
#include "platform/memory.h"

struct z_stream_s;

namespace zipengine {

constexpr size_t kPieceSize = 256 * 1024;
// Result for a file that cannot be opened (not an engine code).
constexpr int kCannotOpen = -1;

// What a file's data ends up as, once known.
struct CompressedForm {
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t internalAttributes = 0;
};

// Receives the compressed form of one file. Every call answers 0 to go on, or the
// engine code that ends the entry.
class CompressionSink {
 public:
  virtual ~CompressionSink() = default;
  // A piece of the file has been read: percent of its bytes read so far.
  virtual int progress(uint32_t percent) = 0;
  // The whole file fitted in one piece: its form and data.
  virtual int small(const CompressedForm& form, const uint8_t* data, size_t size) = 0;
  // A larger file begins: the provisional header with this method.
  virtual int largeBegin(uint16_t method) = 0;
  // Bytes of a larger file's data, deflated (appended as deflate fills a buffer) or
  // stored (written as one block).
  virtual int deflated(const uint8_t* data, size_t size) = 0;
  virtual int stored(const uint8_t* data, size_t size) = 0;
  // A larger file is complete: its final form.
  virtual int largeEnd(const CompressedForm& form) = 0;
};

// The options a compressor needs, copied from the call's settings so that a worker
// thread shares nothing with the calling thread.
struct CompressionOptions {
  int level = 6;
  bool storeSuffixesInForce = true;
  std::string storeSuffixes;
  explicit CompressionOptions(const Settings& s)
      : level(s.level), storeSuffixesInForce(s.storeSuffixesInForce), storeSuffixes(s.storeSuffixes) {}
};

class EntryCompressor {
 public:
  explicit EntryCompressor(const CompressionOptions& options);
  ~EntryCompressor();
  EntryCompressor(const EntryCompressor&) = delete;
  EntryCompressor& operator=(const EntryCompressor&) = delete;

  // Buffers and the deflate stream: 0, or 4 when memory is short.
  int init();
  // The largest block a sink receives at once.
  size_t largestBlock() const { return outSize_; }

  // Compresses the file at path into sink. 0, kCannotOpen, a sink's answer, or an
  // engine code (11 read, 6 too large, 5 zlib failed).
  int run(const std::string& path, CompressionSink& sink);

 private:
  bool storedBySuffix(const std::string& path) const;
  int runSmall(size_t size, bool store, CompressionSink& sink);
  int runLarge(platform::File* file, size_t firstSize, uint64_t total, bool store, CompressionSink& sink);
  int deflatePiece(const uint8_t* data, size_t size, bool last, uint64_t* written, CompressionSink& sink);

  CompressionOptions options_;
  std::unique_ptr<uint8_t[], platform::MemoryFree> in_;
  std::unique_ptr<uint8_t[], platform::MemoryFree> out_;
  size_t outSize_ = 0;
  z_stream_s* stream_ = nullptr;
};

}  // namespace zipengine
