/*
 * Runs the progress window for an install. onInit parses the command line, starts the unzip engine
 * and fills the folder and web fields of state_. It then starts a 50 ms timer and launches
 * installWorker on a thread with this object. The worker reports through board_ and result_;
 * onTimer copies the board to the controls, and once result_ leaves kRunRunning it stops the
 * timer, reports failure or completion, and ends the dialog. onCancel suspends the worker around a
 * confirmation and ends the whole process on Yes. run turns lastResult_ into the return value,
 * which is an exit code for unattended runs.
 */
#include "installer/win32/progress_dialog.h"

#include <commctrl.h>
#include <shlobj.h>

#include "archive/common/questions.h"
#include "archive/unzip/unzip.h"
#include "installer/resource.h"
#include "installer/win32/install_worker.h"
#include "package/package_format.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriod = 50;
constexpr COLORREF kBackground = 0xD2584D;
constexpr int kRestartOrdinal = 59;  // shell32's RestartDialog
constexpr DWORD kRestartReboot = 2;

std::string programFilesFolder() {
  char folder[MAX_PATH] = "";
  // A literal folder is used when the shell gives none.
  if (!SHGetSpecialFolderPathA(nullptr, folder, CSIDL_PROGRAM_FILES, FALSE) || folder[0] == '\0') {
    lstrcpyA(folder, "c:\\Program Files");
  }
  std::string result = folder;
  // A trailing separator is dropped, so the folder never ends in a backslash.
  if (!result.empty() && result.back() == '\\') result.pop_back();
  return result;
}

std::string ownPath() {
  char path[MAX_PATH] = "";
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Empty on failure or when the path filled the buffer, since a length of MAX_PATH means the path
  // was truncated.
  return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string temporaryFolder() {
  char path[MAX_PATH] = "";
  DWORD length = GetTempPathA(MAX_PATH, path);
  // GetTempPathA returns the needed size when the buffer is too small, so a result over MAX_PATH
  // also gives an empty string; the trailing backslash is kept.
  return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string areaText(package::TextArea which) {
  char text[package::kTextAreaSize];
  package::ownAreaText(which, text);
  return text;
}

}  // namespace

ProgressDialog::ProgressDialog(HINSTANCE instance, const char* commandLine, HWND initializingBox,
                               const UnattendedOptions& options)
    : instance_(instance), commandLine_(commandLine), initializingBox_(initializingBox), options_(options) {}

int ProgressDialog::run() {
  INT_PTR answer = DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr, dialogProc,
                                   reinterpret_cast<LPARAM>(this));
  if (initializingBox_ != nullptr) DestroyWindow(initializingBox_);  // a window that never opened
  // In an unattended run, -1 (no dialog) becomes kExitFailed and every other end becomes
  // exitCodeFor's code; otherwise the worker's last result is returned.
  if (options_.unattended()) return static_cast<int>(answer == -1 ? kExitFailed : exitCodeFor(lastResult_, state_.systemError, reboot));
  return answer == -1 ? -1 : lastResult_;
}

INT_PTR CALLBACK ProgressDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stored before the lookup, so WM_INITDIALOG finds the object; messages before it are ignored.
  if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, lParam);
  ProgressDialog* self = reinterpret_cast<ProgressDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_INITDIALOG:
      self->window_ = window;
      // A false onInit (the close-at-once option, or no worker thread) ends the dialog with
      // IDCANCEL.
      if (!self->onInit()) EndDialog(window, IDCANCEL);
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      // A silent run's window stays hidden, whatever shows it.
      if (self->options_.silent) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
      return FALSE;
    case WM_TIMER:
      if (wParam == kTimer) self->onTimer();
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      // Until the brush exists, the system colours are kept.
      if (self->brush_ == nullptr) return FALSE;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(self->brush_);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) self->onCancel();
      return TRUE;
    case WM_CLOSE:
      self->onCancel();
      return TRUE;
    case WM_DESTROY:
      self->onDestroy();
      return TRUE;
  }
  return FALSE;
}

bool ProgressDialog::onInit() {
  // The log is attached to the board before the worker starts; a log that cannot be opened leaves
  // the board without one.
  if (!options_.logFile.empty() && log_.open(options_.logFile)) board_.setLog(&log_);
  state_.commandLine = parseCommandLine(commandLine_);
  if (state_.commandLine.closeAtOnce) return false;  // as Cancel, before anything starts
  // engineStarted_ records whether the engine started, so onDestroy shuts down only an engine that
  // did.
  engineStarted_ = unzipEngineStartup(instance_) != 0;
  unzipEngineAttachThread();
  archive::setQuestionOwner(window_);
  state_.programFilesFolder = programFilesFolder();
  state_.ownPath = ownPath();
  state_.temporaryFolder = temporaryFolder();
  state_.webServer = areaText(package::kWebAddressArea);
  state_.webPath = areaText(package::kWebPathArea);
  // timerRunning_ lets the later end paths call KillTimer at most once.
  timerRunning_ = SetTimer(window_, kTimer, kTimerPeriod, nullptr) != 0;
  DWORD threadId = 0;
  // Everything in state_ above is set before the thread starts.
  worker_ = CreateThread(nullptr, 0, installWorker, this, 0, &threadId);
  for (int bar : {IDC_BAR_CURRENT, IDC_BAR_TOTAL}) {
    SendDlgItemMessageA(window_, bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  }
  brush_ = CreateSolidBrush(kBackground);
  // Nulled so that run does not destroy the same window again.
  if (initializingBox_ != nullptr) DestroyWindow(initializingBox_);
  initializingBox_ = nullptr;
  return worker_ != nullptr;
}

void ProgressDialog::onTimer() {
  // Status 0 leaves the resource's text in place.
  if (board_.status() != 0) SetDlgItemTextA(window_, IDC_STATUS, texts::installerText(board_.status()));
  std::string progressText, title;
  bool titleChanged = false;
  board_.takeTexts(&progressText, &title, &titleChanged);
  SetDlgItemTextA(window_, IDC_PROGRESS_TEXT, progressText.c_str());
  if (titleChanged) SetWindowTextA(window_, title.c_str());
  SendDlgItemMessageA(window_, IDC_BAR_CURRENT, PBM_SETPOS, board_.current(), 0);
  SendDlgItemMessageA(window_, IDC_BAR_TOTAL, PBM_SETPOS, board_.total(), 0);

  // Polling continues until the worker's result leaves kRunRunning; that result is kept as
  // lastResult_ for run.
  int result = result_.load(std::memory_order_acquire);
  if (result == kRunRunning) return;
  lastResult_ = result;
  KillTimer(window_, kTimer);
  timerRunning_ = false;
  // A negative result is a failure. kRunDone reports completion in a box or, for unattended runs,
  // in the log. Any other result closes the dialog quietly with IDOK.
  if (result < 0) {
    showFailure(result);
  } else if (result == kRunDone) {
    freeBuffers();
    if (options_.unattended()) {
      log_.line(platform::formatText("%s - %d (exit code %u)", texts::installerText(reboot ? kInstallerTextDoneRestart : kInstallerTextInstallationDone),
                                     result, exitCodeFor(result, 0, reboot)));
    } else {
      showDone();
    }
    EndDialog(window_, IDOK);
  } else {
    freeBuffers();
    EndDialog(window_, IDOK);
  }
}

// The stop box's text: the message, "- %d" with the code, and the system's text and
// "- %u" with its number when one was recorded.
std::string ProgressDialog::failureText(int code) const {
  std::string message = state_.errorMessage;
  platform::appendFormat(message, "- %d", code);
  if (state_.systemError != 0) {
    message += " - ";
    message += systemErrorText(state_.systemError);
    platform::appendFormat(message, "- %u", state_.systemError);
  }
  return message;
}

void ProgressDialog::showFailure(int code) {
  const std::string message = failureText(code);
  // An unattended run writes the text and its exit code to the log instead of showing a box.
  if (options_.unattended()) {
    log_.line(platform::formatText("%s (exit code %u)", message, exitCodeFor(code, state_.systemError, reboot)));
  } else {
    char caption[256] = "";
    GetWindowTextA(window_, caption, sizeof caption);
    MessageBoxA(window_, message.c_str(), caption, MB_OK | MB_ICONSTOP);
  }
  freeBuffers();
  EndDialog(window_, IDCANCEL);
}

void ProgressDialog::showDone() {
  // RestartDialog is taken by ordinal from shell32 when it is already loaded in the process; the
  // plain message box is used only when it cannot be found.
  if (reboot) {
    typedef int(WINAPI * RestartDialogProc)(HWND, LPCWSTR, DWORD);
    HMODULE shell = GetModuleHandleA("shell32.dll");
    RestartDialogProc restart = shell ? reinterpret_cast<RestartDialogProc>(reinterpret_cast<void*>(
                                            GetProcAddress(shell, MAKEINTRESOURCEA(kRestartOrdinal))))
                                      : nullptr;
    if (restart != nullptr) {
      WCHAR prompt[256];
      // The function takes a wide prompt, so the text is converted with the ANSI code page into a
      // 256-character buffer.
      MultiByteToWideChar(CP_ACP, 0, texts::installerText(kInstallerTextDoneRestart), -1, prompt, 256);
      restart(window_, prompt, kRestartReboot);
      return;
    }
  }
  char caption[256] = "";
  GetWindowTextA(window_, caption, sizeof caption);
  MessageBoxA(window_, texts::installerText(kInstallerTextInstallationDone), caption, MB_OK | MB_ICONINFORMATION);
}

void ProgressDialog::onCancel() {
  // Taking the board's lock first: the worker is then never stopped while holding it.
  board_.lock();
  // SuspendThread returns -1 on failure, so `suspended` also records whether the worker must be
  // resumed afterwards.
  DWORD suspended = worker_ != nullptr ? SuspendThread(worker_) : static_cast<DWORD>(-1);
  board_.unlock();
  char caption[256] = "";
  GetWindowTextA(window_, caption, sizeof caption);
  if (MessageBoxA(window_, texts::installerText(kInstallerTextReallyCancel), caption,
                  MB_YESNO | MB_ICONQUESTION) == IDYES) {
    // The suspended worker ends with the process. Destroying the window would wait for
    // it when it owns a box of the worker's (the uninstall question): end here.
    if (timerRunning_) KillTimer(window_, kTimer);
    timerRunning_ = false;
    freeBuffers();
    TerminateProcess(GetCurrentProcess(), 0);
  }
  // On No, the worker continues from where it was suspended.
  if (suspended != static_cast<DWORD>(-1)) ResumeThread(worker_);
}

// Called on every way the dialog ends, so the install data is released before EndDialog.
void ProgressDialog::freeBuffers() {
  state_.instinfo.reset();
  state_.filelist.reset();
}

void ProgressDialog::onDestroy() {
  library_.free();
  if (timerRunning_) KillTimer(window_, kTimer);
  timerRunning_ = false;
  archive::setQuestionOwner(nullptr);
  // A worker still running (suspended by Cancel) keeps the connection: it ends with the process.
  if (result_.load() != kRunRunning) state_.web.reset();
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
  // Detach and shutdown happen only when the startup in onInit succeeded.
  if (engineStarted_) {
    unzipEngineDetachThread();
    unzipEngineShutdown();
  }
}

}  // namespace installer
