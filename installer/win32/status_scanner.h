// The options dialog's status scanner: a thread that runs the plan's two passes (what
// is installed, then each Feature's state and the disk space) whenever the dialog asks,
// and hands the results back to the dialog's thread.
//
// The scanner never calls into the dialog: it posts one message when a status pass has
// finished, and only while the dialog has not begun to close (the post and the stop
// flag share a lock, so no post can follow stop()). What both sides share lives in the
// scanner's own block, freed by whichever side lets go last, so a pass that outlasts
// the dialog's wait still finds its memory.
#pragma once
#include <windows.h>

#include "installer/core/options_model.h"

namespace installer {

class StatusScanner;

// Starts the thread. `doneMessage` is posted to `window` after each completed status
// pass. Null when the thread cannot be started. The model must outlive the thread.
StatusScanner* startStatusScanner(OptionsModel& model, int featureCount, HWND window,
                                  UINT doneMessage);

// The request the next passes work on (copied; `selected` has featureCount flags).
void setScanRequest(StatusScanner& scanner, int language, const char* directory,
                    const bool* selected);
// Ask for both passes, or only for the status pass.
void requestFileInformation(StatusScanner& scanner);
void requestStatus(StatusScanner& scanner);
// True while a pass is asked for or running.
bool scanPending(const StatusScanner& scanner);
// Replays the last completed status pass into `sink` (on the dialog's thread).
void readScanResults(StatusScanner& scanner, StatusSink& sink);

// Raises the stop flag, forgets the window and waits up to `waitMs` for the thread to
// leave, polling every 100 ms. The scanner must not be used afterwards. True when the
// thread had stopped in time.
bool stopStatusScanner(StatusScanner* scanner, DWORD waitMs);

}  // namespace installer
