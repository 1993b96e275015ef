// The progress window (dialog 102): owns the run, starts the worker thread, copies the
// worker's texts and bars to the screen every 50 ms and ends the run when the worker
// sets its result: a stop box for a failure, "Installation done." or the restart prompt
// for success. Cancel suspends the worker while it asks.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "installer/core/acquire_state.h"
#include "installer/core/unattended.h"
#include "installer/win32/progress_board.h"
#include "installer/win32/run_log.h"
#include "installer/win32/system_ports.h"

namespace installer {

// The run's result: 0 while the worker runs, 1 done, a negative code on failure.
enum RunResultValue {
  kRunRunning = 0,
  kRunDone = 1,
  // The Package is acquired and nothing follows yet: the window closes without a box.
  kRunAcquiredOnly = 2,
};

class ProgressDialog {
 public:
  ProgressDialog(HINSTANCE instance, const char* commandLine, HWND initializingBox,
                 const UnattendedOptions& options = UnattendedOptions());
  // Runs the window modally; the run's last result (0 when closed before it ended), or
  // for an unattended run the process exit code that says how it went. A silent run's
  // window is never shown and shows no box: what it would say goes to the log.
  int run();

  // For the worker thread.
  RunState& state() { return state_; }
  ProgressBoard& board() { return board_; }
  UnicowsLibrary& library() { return library_; }
  HWND window() const { return window_; }
  const UnattendedOptions& unattended() const { return options_; }
  RunLog& log() { return log_; }
  bool reboot = false;
  void finish(int result) { result_.store(result, std::memory_order_release); }

 private:
  static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool onInit();
  void onTimer();
  void onCancel();
  void onDestroy();
  void showFailure(int code);
  std::string failureText(int code) const;
  void showDone();
  void freeBuffers();

  HINSTANCE instance_;
  const char* commandLine_;
  HWND initializingBox_;
  const UnattendedOptions options_;
  RunLog log_;
  HWND window_ = nullptr;
  HANDLE worker_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool timerRunning_ = false;
  bool engineStarted_ = false;
  std::atomic<int> result_{kRunRunning};
  int lastResult_ = kRunRunning;
  RunState state_;
  ProgressBoard board_;
  UnicowsLibrary library_;
};

}  // namespace installer
