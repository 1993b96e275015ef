/*
 * Runs entry compression on worker threads ahead of the thread that writes the archive. Each
 * worker takes the next job index under the mutex and runs its compressor with a QueueSink. The
 * sink records each call as an Event in that job's queue, copying its data into one of the
 * worker's preallocated blocks, and a kFinished event carries the compressor's result. supply() is
 * called on the writing thread; it waits for one job's events, replays them in order onto the real
 * sink, and hands each block back to its worker. A worker blocks while it has kEventsPerThread
 * events outstanding, or needs a block and has none free, which bounds memory. The destructor sets
 * stop_ to wake and end blocked workers, then joins them.
 */
#include "archive/zip/compress_pool.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <system_error>

#include "archive/zip/zip_command.h"

namespace zipengine {

namespace {

// A sink's answer when the pool stops: the thread drops its file.
constexpr int kStopping = -2;
// Events without a block replay with this pointer, so sinks never receive null data.
const uint8_t kNoBytes[1] = {0};

}  // namespace

// One recorded sink call; block and owner let supply() hand the memory back to the worker that
// filled it.
struct CompressPool::Event {
  enum Kind { kProgress, kSmall, kLargeBegin, kDeflated, kStored, kLargeEnd, kFinished };
  Kind kind = kFinished;
  int value = 0;  // the percent, the method, or the compressor's result
  CompressedForm form;
  uint8_t* block = nullptr;
  size_t size = 0;
  Worker* owner = nullptr;
};

// blocks owns the worker's memory, while free and queued, both changed only under the mutex,
// decide when push() must wait.
struct CompressPool::Worker {
  std::unique_ptr<EntryCompressor> compressor;
  std::vector<std::unique_ptr<uint8_t[], platform::MemoryFree>> blocks;
  std::vector<uint8_t*> free;  // blocks not holding bytes of an event
  size_t queued = 0;           // events recorded and not yet replayed
  std::thread thread;
};

// Turns each sink call made on a worker thread into an event for job_. A push refused because the
// pool is stopping becomes kStopping, which work() looks for in the compressor's result.
class CompressPool::QueueSink : public CompressionSink {
 public:
  QueueSink(CompressPool& pool, Worker& worker, size_t job) : pool_(pool), worker_(worker), job_(job) {}

  int progress(uint32_t percent) override { return send(Event::kProgress, static_cast<int>(percent)); }
  int small(const CompressedForm& form, const uint8_t* data, size_t size) override {
    return send(Event::kSmall, 0, &form, data, size);
  }
  int largeBegin(uint16_t method) override { return send(Event::kLargeBegin, method); }
  int deflated(const uint8_t* data, size_t size) override { return send(Event::kDeflated, 0, nullptr, data, size); }
  int stored(const uint8_t* data, size_t size) override { return send(Event::kStored, 0, nullptr, data, size); }
  int largeEnd(const CompressedForm& form) override { return send(Event::kLargeEnd, 0, &form); }

 private:
  int send(Event::Kind kind, int value, const CompressedForm* form = nullptr, const uint8_t* data = nullptr,
           size_t size = 0) {
    Event event;
    event.kind = kind;
    event.value = value;
    if (form) event.form = *form;
    return pool_.push(worker_, job_, event, data, size) ? 0 : kStopping;
  }

  CompressPool& pool_;
  Worker& worker_;
  size_t job_;
};

// One event queue per path, indexed by job number.
CompressPool::CompressPool(std::vector<std::string> paths) : paths_(std::move(paths)), events_(paths_.size()) {}

// stop_ is set under the lock so that a worker waiting in push(), or about to take a job, sees it.
CompressPool::~CompressPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  released_.notify_all();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

// When this returns false the caller keeps its compressor: it is moved only after the blocks
// exist, and moved back if the thread cannot start.
bool CompressPool::addThread(std::unique_ptr<EntryCompressor>& compressor) {
  try {
    std::unique_ptr<Worker> worker(new Worker);
    // Each block is sized for the compressor's largest block, so any event's data fits into one.
    for (size_t i = 0; i < kBlocksPerThread; ++i) {
      std::unique_ptr<uint8_t[], platform::MemoryFree> block(
          static_cast<uint8_t*>(platform::memoryAllocate(compressor->largestBlock())));
      if (!block) return false;
      worker->free.push_back(block.get());
      worker->blocks.push_back(std::move(block));
    }
    // Room in the list first: once the thread runs, nothing may fail.
    workers_.emplace_back();
    Worker& w = *worker;
    w.compressor = std::move(compressor);
    try {
      // The lambda holds &w, which stays valid after the move below because the Worker lives on
      // the heap and only its owning pointer moves.
      w.thread = std::thread([this, &w] { work(w); });
    } catch (const std::system_error&) {
      // A thread that failed to start returns the compressor and removes the empty slot reserved
      // above.
      compressor = std::move(w.compressor);
      workers_.pop_back();
      return false;
    }
    workers_.back() = std::move(worker);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CompressPool::work(Worker& worker) {
  try {
    for (;;) {
      size_t job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Jobs are handed out in path order; once all are taken or the pool is stopping, the
        // thread ends.
        if (stop_ || next_ >= paths_.size()) return;
        job = next_++;
      }
      Event finished;
      // An empty path yields only a finished event whose value is 0.
      if (!paths_[job].empty()) {
        QueueSink sink(*this, worker, job);
        finished.value = worker.compressor->run(paths_[job], sink);
        // On kStopping the thread ends at once, without recording a finished event.
        if (finished.value == kStopping) return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      events_[job].push_back(finished);
      made_.notify_all();
    }
  } catch (...) {
    // Memory for an event ran out: the calling thread ends the call with 4.
    std::lock_guard<std::mutex> lock(mutex_);
    broken_ = true;
    made_.notify_all();
  }
}

bool CompressPool::push(Worker& worker, size_t job, Event event, const uint8_t* data, size_t size) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits until this worker may queue another event and, when there is data, has a free block.
  released_.wait(lock, [&] {
    return stop_ || (worker.queued < kEventsPerThread && (size == 0 || !worker.free.empty()));
  });
  if (stop_) return false;
  if (size) {
    event.block = worker.free.back();
    worker.free.pop_back();
  }
  ++worker.queued;
  event.owner = &worker;
  event.size = size;
  // The copy needs no lock: the block is this thread's until the event is recorded.
  lock.unlock();
  if (data && size) memcpy(event.block, data, size);
  lock.lock();
  // Only one worker runs a given job, so that job's events stay in the order its sink calls were
  // made.
  events_[job].push_back(event);
  made_.notify_all();
  return true;
}

int CompressPool::replay(const Event& event, CompressionSink& sink) {
  const uint8_t* data = event.block ? event.block : kNoBytes;
  switch (event.kind) {
    case Event::kProgress: return sink.progress(static_cast<uint32_t>(event.value));
    case Event::kSmall: return sink.small(event.form, data, event.size);
    case Event::kLargeBegin: return sink.largeBegin(static_cast<uint16_t>(event.value));
    case Event::kDeflated: return sink.deflated(data, event.size);
    case Event::kStored: return sink.stored(data, event.size);
    case Event::kLargeEnd: return sink.largeEnd(event.form);
    case Event::kFinished: break;
  }
  // A kFinished event yields the compressor's result.
  return event.value;
}

// Returns the job's final result, the first non-zero answer of the sink, ZIP_ERR_MEMORY once a
// worker has broken and this job's queue is empty, or ZIP_ERR_LOGIC for an unknown job.
int CompressPool::supply(size_t job, const std::string&, CompressionSink& sink) {
  if (job >= events_.size()) return ZIP_ERR_LOGIC;
  for (;;) {
    Event event;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      made_.wait(lock, [&] { return !events_[job].empty() || broken_; });
      if (events_[job].empty()) return ZIP_ERR_MEMORY;
      event = events_[job].front();
      events_[job].pop_front();
    }
    if (event.kind == Event::kFinished) return event.value;
    const int answer = replay(event, sink);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The block and the count go back to the worker that made the event, then released_ wakes
      // any worker waiting in push().
      if (event.block) event.owner->free.push_back(event.block);
      --event.owner->queued;
    }
    released_.notify_all();
    if (answer) return answer;
  }
}

// A positive decimal in the environment variable sets the count; otherwise the hardware's count is
// used, or 1 if that is unknown. The result is capped by kMaxCompressThreads and by the files
// waiting: 8 hardware threads and 3 files give 3, and 0 files give 0.
size_t compressThreads(size_t filesWaiting) {
  size_t threads = 0;
  if (const char* wanted = getenv("VELD_ZIP_THREADS")) {
    char* end = nullptr;
    const long n = strtol(wanted, &end, 10);
    // The whole value must parse as a positive number, so "4x" or "0" falls back to the hardware
    // count.
    if (end != wanted && *end == 0 && n > 0) threads = static_cast<size_t>(n);
  }
  if (threads == 0) threads = std::thread::hardware_concurrency();
  if (threads == 0) threads = 1;
  if (threads > kMaxCompressThreads) threads = kMaxCompressThreads;
  return threads < filesWaiting ? threads : filesWaiting;
}

}  // namespace zipengine
