/*
 * Runs a scanner thread that performs the options model's file-information and status passes on
 * request, and hands status results to the dialog's thread. Requests are counted in two atomic
 * counters: raise() increases them and lowerRequest() lowers them after each pass. takeRequest()
 * copies the request data into the thread's own pass fields under a critical section. A status
 * pass fills passTexts_ through the StatusSink callbacks, and publish() copies it to shownTexts_
 * for readResults(). The malloc'd block starts with two references, dropped by stop() and by the
 * thread's exit.
 */
#include "installer/win32/status_scanner.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <new>

namespace installer {

namespace {

struct StatusTexts {
  char size[kStatusTextSize];
  char state[kStatusTextSize];
};

// A pass may go on while its request is the only one outstanding and no stop is asked.
class CounterControl : public ScanControl {
 public:
  CounterControl(const std::atomic<int>& counter, const std::atomic<bool>& stop)
      : counter_(counter), stop_(stop) {}
  // A counter above 1 means a newer request came in during the pass, so the pass gives up early.
  // lowerRequest then sets the counter back to 1 and the loop runs the pass again on the newer
  // request.
  bool keepGoing() const override { return counter_.load() == 1 && !stop_.load(); }

 private:
  const std::atomic<int>& counter_;
  const std::atomic<bool>& stop_;
};

// Lowers a request counter after its pass: to 0 when no newer request came, else to 1
// so that the pass runs once more. True when the pass was the latest request.
bool lowerRequest(std::atomic<int>& counter) {
  int expected = 1;
  // Example: the pass began at 1 and two more requests arrived, making 3. The exchange fails, the
  // counter becomes 1, and one more pass covers both requests.
  if (counter.compare_exchange_strong(expected, 0)) return true;
  counter.store(1);
  return false;
}

void copyText(char* to, size_t size, const char* from) {
  size_t n = from ? strlen(from) : 0;
  // Long texts are cut to size - 1 bytes so the terminating zero always fits, and a null source
  // gives an empty text.
  if (n >= size) n = size - 1;
  memcpy(to, from ? from : "", n);
  to[n] = '\0';
}

}  // namespace

class StatusScanner : private StatusSink {
 public:
  StatusScanner(OptionsModel& model, int featureCount, HWND window, UINT doneMessage)
      : model_(model), count_(featureCount), window_(window), doneMessage_(doneMessage) {
    InitializeCriticalSection(&lock_);
  }

  bool allocate() {
    // A count of zero or less still allocates one element, so a null result from calloc means only
    // a failure.
    size_t n = count_ > 0 ? static_cast<size_t>(count_) : 1;
    requestSelected_ = static_cast<bool*>(calloc(n, sizeof(bool)));
    passSelected_ = static_cast<bool*>(calloc(n, sizeof(bool)));
    passTexts_ = static_cast<StatusTexts*>(calloc(n, sizeof(StatusTexts)));
    shownTexts_ = static_cast<StatusTexts*>(calloc(n, sizeof(StatusTexts)));
    // Auto-reset event: each SetEvent wakes one wait of the thread.
    wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return requestSelected_ && passSelected_ && passTexts_ && shownTexts_ && wake_;
  }

  // One reference for the dialog, one for the thread.
  void release() {
    // fetch_sub returns the old count, so only the side that sees 1 holds the last reference. That
    // side destroys the object in place and frees the block from startStatusScanner's malloc.
    if (refs_.fetch_sub(1) != 1) return;
    this->~StatusScanner();
    free(this);
  }

  static DWORD WINAPI threadMain(void* self) {
    static_cast<StatusScanner*>(self)->run();
    return 0;
  }

  void setRequest(int language, const char* directory, const bool* selected) {
    EnterCriticalSection(&lock_);
    language_ = language;
    copyText(directory_, sizeof directory_, directory);
    if (count_ > 0) memcpy(requestSelected_, selected, count_ * sizeof(bool));
    LeaveCriticalSection(&lock_);
  }

  void raise(bool fileInformation) {
    // A file-information request also counts as a status request. The thread checks the
    // file-information counter first, so the status pass comes after it.
    if (fileInformation) fileInfoRequests_.fetch_add(1);
    statusRequests_.fetch_add(1);
    SetEvent(wake_);
  }

  bool pending() const { return fileInfoRequests_.load() != 0 || statusRequests_.load() != 0; }

  void readResults(StatusSink& sink) {
    EnterCriticalSection(&lock_);
    // Nothing is replayed before the first published pass.
    if (haveResults_) {
      for (int i = 0; i < count_; ++i) sink.featureStatus(i, shownTexts_[i].size, shownTexts_[i].state);
      sink.diskSpace(shownDisk_);
    }
    LeaveCriticalSection(&lock_);
  }

  bool stop(DWORD waitMs) {
    EnterCriticalSection(&lock_);
    // Clearing window_ under the lock that publish() holds while posting means no message is
    // posted once this section is left.
    stop_.store(true);
    window_ = nullptr;
    LeaveCriticalSection(&lock_);
    SetEvent(wake_);
    // Example: a waitMs of 250 sleeps three times, about 300 ms in all. The dialog's reference is
    // then dropped either way, and a thread still running keeps the block alive through its own
    // reference.
    for (DWORD waited = 0; !stopped_.load() && waited < waitMs; waited += 100) Sleep(100);
    bool stopped = stopped_.load();
    release();
    return stopped;
  }

  std::atomic<int> refs_{2};

 private:
  ~StatusScanner() {
    free(requestSelected_);
    free(passSelected_);
    free(passTexts_);
    free(shownTexts_);
    if (wake_) CloseHandle(wake_);
    DeleteCriticalSection(&lock_);
  }

  void run() {
    while (!stop_.load()) {
      if (fileInfoRequests_.load() > 0) {
        takeRequest();
        model_.runFileInformationPass(passLanguage_, passDirectory_,
                                      CounterControl(fileInfoRequests_, stop_));
        // Every file-information pass, finished or given up, is followed by a status pass. If a
        // newer file-information request came in, lowerRequest keeps that counter at 1 and the
        // pass repeats.
        statusRequests_.fetch_add(1);
        lowerRequest(fileInfoRequests_);
      } else if (statusRequests_.load() > 0) {
        takeRequest();
        // Rows the pass does not report stay empty rather than keep an older pass's text.
        for (int i = 0; i < count_; ++i) passTexts_[i] = StatusTexts{};
        passDisk_[0] = '\0';
        bool finished = model_.runStatusPass(passSelected_, passLanguage_, passDirectory_,
                                             CounterControl(statusRequests_, stop_), *this);
        bool latest = lowerRequest(statusRequests_);
        // Results are published only when the pass ran to its end, no newer status request
        // arrived, and no file-information pass is waiting, since another status pass would follow
        // that one.
        if (finished && latest && fileInfoRequests_.load() == 0) publish();
      } else {
        // The 200 ms timeout lets the loop see the stop flag again even without a wake.
        WaitForSingleObject(wake_, 200);
      }
    }
    // stopped_ is set before the thread drops its reference, so a stop() that is still waiting
    // reads it from live memory.
    stopped_.store(true);
    release();
  }

  void takeRequest() {
    EnterCriticalSection(&lock_);
    passLanguage_ = language_;
    memcpy(passDirectory_, directory_, sizeof passDirectory_);
    if (count_ > 0) memcpy(passSelected_, requestSelected_, count_ * sizeof(bool));
    LeaveCriticalSection(&lock_);
  }

  // The post shares the lock with stop(): once the stop flag is up, no message leaves.
  void publish() {
    EnterCriticalSection(&lock_);
    if (count_ > 0) memcpy(shownTexts_, passTexts_, count_ * sizeof(StatusTexts));
    memcpy(shownDisk_, passDisk_, sizeof shownDisk_);
    haveResults_ = true;
    if (!stop_.load() && window_) PostMessageA(window_, doneMessage_, 0, 0);
    LeaveCriticalSection(&lock_);
  }

  void featureStatus(int row, const char* sizeText, const char* stateText) override {
    // Rows outside the feature count are ignored.
    if (row < 0 || row >= count_) return;
    copyText(passTexts_[row].size, kStatusTextSize, sizeText);
    copyText(passTexts_[row].state, kStatusTextSize, stateText);
  }
  void diskSpace(const char* text) override { copyText(passDisk_, sizeof passDisk_, text); }

  OptionsModel& model_;
  const int count_;
  CRITICAL_SECTION lock_;
  HANDLE wake_ = nullptr;

  std::atomic<int> statusRequests_{0};
  std::atomic<int> fileInfoRequests_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> stopped_{false};

  // Under the lock: the request, the window and the results shown.
  HWND window_;
  const UINT doneMessage_;
  int language_ = 0;
  char directory_[MAX_PATH] = {};
  bool* requestSelected_ = nullptr;
  StatusTexts* shownTexts_ = nullptr;
  char shownDisk_[128] = {};
  bool haveResults_ = false;

  // The scanner thread's own copy of the request and the pass's texts.
  int passLanguage_ = 0;
  char passDirectory_[MAX_PATH] = {};
  bool* passSelected_ = nullptr;
  StatusTexts* passTexts_ = nullptr;
  char passDisk_[128] = {};
};

StatusScanner* startStatusScanner(OptionsModel& model, int featureCount, HWND window,
                                  UINT doneMessage) {
  // The block is built with placement new so that release() can end it with free().
  void* memory = malloc(sizeof(StatusScanner));
  if (!memory) return nullptr;
  StatusScanner* scanner = new (memory) StatusScanner(model, featureCount, window, doneMessage);
  HANDLE thread = nullptr;
  if (scanner->allocate()) thread = CreateThread(nullptr, 0, StatusScanner::threadMain, scanner, 0, nullptr);
  if (!thread) {
    // Without a thread only the caller's reference exists. This single release destroys the block
    // and frees whatever allocate() obtained.
    scanner->refs_.store(1);
    scanner->release();
    return nullptr;
  }
  // The handle is not needed: stop() watches stopped_, not the thread handle.
  CloseHandle(thread);
  return scanner;
}

void setScanRequest(StatusScanner& scanner, int language, const char* directory,
                    const bool* selected) {
  scanner.setRequest(language, directory, selected);
}

void requestFileInformation(StatusScanner& scanner) { scanner.raise(true); }
void requestStatus(StatusScanner& scanner) { scanner.raise(false); }
bool scanPending(const StatusScanner& scanner) { return scanner.pending(); }
void readScanResults(StatusScanner& scanner, StatusSink& sink) { scanner.readResults(sink); }

bool stopStatusScanner(StatusScanner* scanner, DWORD waitMs) {
  // A null scanner counts as stopped.
  return scanner ? scanner->stop(waitMs) : true;
}

}  // namespace installer
