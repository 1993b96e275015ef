// What the worker shows and the progress window's timer copies to the screen: the
// status text, the two bars, the download's progress text and the window title. Numbers
// are atomics; texts are replaced whole under a small lock, which the window also takes
// before it suspends the worker (Cancel), so the worker is never stopped holding it.
#pragma once
#include <atomic>
#include <string>

#include "installer/core/acquire_ports.h"

namespace installer {

class ProgressBoard : public RunProgress {
 public:
  void setStatus(int textId) override { status_.store(textId); }
  void setCurrentBar(int position) override { current_.store(position); }
  void setTotalBar(int position) override { total_.store(position); }
  void setProgressText(const std::string& text) override {
    lock();
    progressText_ = text;
    unlock();
  }
  void setTitle(const std::string& title) override {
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
  std::atomic<int> status_{0};  // 0: the resource's "Initializing..." stays
  std::atomic<int> current_{0};
  std::atomic<int> total_{0};
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  std::string progressText_;
  std::string title_;
  bool titleChanged_ = false;
};

}  // namespace installer
