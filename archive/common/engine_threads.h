// The per-thread life of an archive engine: started once per process, a context per
// thread in thread-local storage, and a busy flag that refuses re-entry on one thread.
//
//   Context  default-constructible: the constructor sets the engine's defaults, the
//            destructor frees what the context holds. It derives from EngineContext.
//
// The four lifecycle calls answer as the engines' interfaces promise: 1 on success,
// 0 on failure. Contexts are plain heap objects reached through a thread-local
// pointer, so a thread that ends without detaching leaks its context (as a Windows
// TLS slot would); it never touches another thread's.
#pragma once
#include <atomic>
#include <new>

namespace archive {

// What every engine context carries: the busy flag of the running call.
struct EngineContext {
  bool busy = false;
};

// Holds the busy flag of a context for one call. entered() is false when the
// context was already busy (a re-entry, for instance from inside a callback); the
// flag is then left as it was.
class BusyScope {
 public:
  explicit BusyScope(EngineContext* context) : context_(context), entered_(!context->busy) {
    if (entered_) context_->busy = true;
  }
  ~BusyScope() {
    if (entered_) context_->busy = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool entered() const { return entered_; }

 private:
  EngineContext* context_;
  bool entered_;
};

template <class Context>
class EngineThreads {
 public:
  // Once per process, before the other calls: remembers the module handle.
  // 1, also when already started.
  int startup(void* module) {
    module_.store(module);
    started_.store(true);
    return 1;
  }
  // Ends the process-wide part. Contexts still attached stay with their threads
  // until detached. 1.
  int shutdown() {
    started_.store(false);
    return 1;
  }
  bool started() const { return started_.load(); }
  void* module() const { return module_.load(); }

  // Gives the calling thread a fresh context (an attached thread keeps the one it
  // has). 1, or 0 when the engine is not started or memory is short.
  int attach() {
    if (!started()) return 0;
    return current_ || create() ? 1 : 0;
  }
  // Releases the calling thread's context. 1 when there was one. A context that is
  // busy (detach called from inside a callback) is not freed under the running
  // call: 0, and it stays attached.
  int detach() {
    Context* context = current_;
    if (!context || context->busy) return 0;
    current_ = nullptr;
    delete context;
    return 1;
  }
  // The calling thread's context, or null.
  Context* current() const { return current_; }
  // The calling thread's context, created on the spot when missing (whether or not
  // the engine was started); null only when memory is short.
  Context* currentOrCreate() { return current_ ? current_ : create(); }

 private:
  Context* create() {
    current_ = new (std::nothrow) Context();
    return current_;
  }

  std::atomic<bool> started_{false};
  std::atomic<void*> module_{nullptr};
  static thread_local Context* current_;
};

template <class Context>
thread_local Context* EngineThreads<Context>::current_ = nullptr;

}  // namespace archive
