// The files of one call compressed on several threads, ahead of the archive. Each
// thread takes the next file in archive order and records what its compressor makes
// (entry_compressor.h) as events; the calling thread replays a file's events into the
// archive when it reaches that file, so the archive, the status reports and every
// message are those of one thread, on the calling thread, in the same order.
//
// Memory stays bounded: each thread has its compressor and kBlocksPerThread blocks
// for the bytes it has made and the calling thread not yet written, and waits when
// they are all in use (or when kEventsPerThread events wait). Destroying the pool
// stops and joins every thread.
#pragma once
#include <stddef.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "archive/zip/compression_supply.h"
#include "platform/memory.h"

namespace zipengine {

class CompressPool : public CompressionSupply {
 public:
  static constexpr size_t kBlocksPerThread = 3;
  static constexpr size_t kEventsPerThread = 64;

  // paths: the call's files in archive order (an empty path for a directory, which
  // has nothing to compress).
  explicit CompressPool(std::vector<std::string> paths);
  ~CompressPool();
  CompressPool(const CompressPool&) = delete;
  CompressPool& operator=(const CompressPool&) = delete;

  // Starts a thread for a compressor (made and initialised by the caller) with its
  // blocks and takes the compressor. False when memory or the thread cannot be had:
  // the compressor stays with the caller.
  bool addThread(std::unique_ptr<EntryCompressor>& compressor);
  size_t threads() const { return workers_.size(); }

  int supply(size_t job, const std::string& path, CompressionSink& sink) override;

 private:
  struct Event;
  struct Worker;
  class QueueSink;

  void work(Worker& worker);
  // Waits for room, takes a block for size bytes (none when size is 0) and copies
  // data into it; false when the pool is stopping.
  bool push(Worker& worker, size_t job, Event event, const uint8_t* data, size_t size);
  int replay(const Event& event, CompressionSink& sink);

  std::vector<std::string> paths_;
  std::vector<std::deque<Event>> events_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::mutex mutex_;
  std::condition_variable made_;      // an event was recorded
  std::condition_variable released_;  // a block or an event slot is free, or stop
  size_t next_ = 0;
  bool stop_ = false;
  bool broken_ = false;  // a thread ran out of memory for its events
};

// How many threads compress a call's files: VELD_ZIP_THREADS when it holds a positive
// number, otherwise one per processor; never more than kMaxCompressThreads nor than
// the files waiting.
constexpr size_t kMaxCompressThreads = 16;
size_t compressThreads(size_t filesWaiting);

}  // namespace zipengine
