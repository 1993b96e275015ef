// Where the compressed form of each file of a call comes from, in the order the
// archive takes them: a compressor on the calling thread, or the compressing threads
// of compress_pool.h, whose work the calling thread replays.
#pragma once
#include <stddef.h>

#include <string>

#include "archive/zip/entry_compressor.h"

namespace zipengine {

class CompressionSupply {
 public:
  virtual ~CompressionSupply() = default;
  // Delivers the compressed form of the call's file number job (counted over the
  // files compressed, in archive order) at path into sink. The result of
  // EntryCompressor::run.
  virtual int supply(size_t job, const std::string& path, CompressionSink& sink) = 0;
};

// One thread: each file is compressed when the archive reaches it.
class DirectSupply : public CompressionSupply {
 public:
  explicit DirectSupply(EntryCompressor& compressor) : compressor_(compressor) {}
  int supply(size_t, const std::string& path, CompressionSink& sink) override { return compressor_.run(path, sink); }

 private:
  EntryCompressor& compressor_;
};

}  // namespace zipengine
