// What the worker shows and the progress window's timer copies to the screen: the
// status text, the two bars, the download's progress text and the window title. Numbers
// are atomics; texts are replaced whole under a small lock, which the window also takes
// before it suspends the worker (Cancel), so the worker is never stopped holding it.
#pragma once
#include <atomic>
#include <string>

#include "installer/core/acquire_ports.h"
#include "installer/win32/run_log.h"
#include "strings/installer_texts.h"

namespace installer {

class ProgressBoard : public RunProgress {
 public:
  void setStatus(int textId) override {
    // An unattended run's log gets each new status text as it comes.
    if (status_.exchange(textId) != textId && log_ != nullptr) log_->line(texts::installerText(textId));
  }
  void setLog(RunLog* log) { log_ = log; }
  void setCurrentBar(int position) override { current_.store(position); }
  void setTotalBar(int position) override { total_.store(position); }
  void setProgressText(const std::string& text) override {
    lock();
    progressText_ = text;
    unlock();
  }
  void setTitle(const std::string& title) override {
    if (log_ != nullptr) log_->line(title);  // what is being installed
    lock();
    title_ = title;
    titleChanged_ = true;
    unlock();
  }

  int status() const { return status_.load(); }
  int current() const { return current_.load(); }
  int total() const { return total_.load(); }
  // Copies of the texts; *title only when it changed since the last call.
  void takeTexts(std::string* progressText, std::string* title, bool* titleChanged) {
    lock();
    *progressText = progressText_;
    *titleChanged = titleChanged_;
    if (titleChanged_) *title = title_;
    titleChanged_ = false;
    unlock();
  }

  void lock() {
    while (busy_.test_and_set(std::memory_order_acquire)) {
    }
  }
  void unlock() { busy_.clear(std::memory_order_release); }

 private:
  RunLog* log_ = nullptr;
  std::atomic<int> status_{0};  // 0: the resource's "Initializing..." stays
  std::atomic<int> current_{0};
  std::atomic<int> total_{0};
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  std::string progressText_;
  std::string title_;
  bool titleChanged_ = false;
};

}  // namespace installer
