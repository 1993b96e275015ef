// Runs veldsetup.exe under Wine as a user would and writes down what it showed, for
// the end-to-end test (end_to_end.py) to check from outside.
//
//   installer_driver OUT "COMMAND LINE" [STEP...]
//
// The command line is started whole, as Windows starts a registered one; when the
// installer copies itself to the temporary folder and restarts, the copy's run is the
// one followed. Steps:
//   uninstall=yes|no  the answer to the uninstall question
//   dir=PATH          typed into the options dialog's directory box
//   click=N           a click on row N of the Feature list
//   refuse=PATH       typed, then Install: the box that refuses the folder is answered
//                     and the dialog must stay
//   cancel            Cancel in the options dialog (confirmed) in place of Install
//   hold=PATH         the file is held open without sharing until the run ends
//   quiet             an unattended run: no window is waited for, and a copy that the
//                     installer restarts as passes its exit code on to it
// OUT receives lines "row<TAB>name|size|state|image" (the rows Install saw),
// "box<TAB>text", "dialog<TAB>stays" and last "exit<TAB>code" (line ends in a text
// written as \r and \n).
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "installer_windows.h"
#include "resource.h"

using namespace programs_test;

namespace {

constexpr DWORD kRunLimit = 180000;

struct Steps {
  bool cancel = false, quiet = false;
  std::string uninstallAnswer = "yes";
  std::vector<std::string> directories;  // typed in order; refused ones first
  std::vector<bool> refused;
  std::vector<int> clicks;
  std::string hold;
};

class Record {
 public:
  explicit Record(const char* path) : file_(fopen(path, "wb")) {}
  ~Record() {
    if (file_ != nullptr) fclose(file_);
  }
  // Line ends inside the text are written as \r and \n.
  void line(const char* kind, const std::string& text) {
    if (file_ == nullptr) return;
    std::string escaped;
    for (char c : text) escaped += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    fprintf(file_, "%s\t%s\n", kind, escaped.c_str());
    fflush(file_);
  }

 private:
  FILE* file_;
};

// A window of veldsetup's: a message box or one of its two dialogs.
bool isInstallerWindow(HWND window) {
  return IsWindowVisible(window) &&
         (GetDlgItem(window, 0xFFFF) != nullptr || GetDlgItem(window, IDC_BAR_TOTAL) != nullptr ||
          GetDlgItem(window, IDC_OPTIONS_FEATURES) != nullptr);
}

struct WindowSearch {
  DWORD other;  // the process whose windows do not count
  DWORD found;
};

BOOL CALLBACK lookForInstaller(HWND window, LPARAM parameter) {
  WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.other || owner == GetCurrentProcessId() || !isInstallerWindow(window)) return TRUE;
  search.found = owner;
  return FALSE;
}

// The copy the installer restarted as: the process that shows an installer window.
HANDLE waitForRestartedCopy(DWORD first, DWORD* id) {
  for (int waited = 0; waited < 10000; waited += 50) {
    WindowSearch search = {first, 0};
    EnumWindows(lookForInstaller, reinterpret_cast<LPARAM>(&search));
    *id = search.found;
    if (search.found != 0) return OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, search.found);
    Sleep(50);
  }
  return nullptr;
}

void recordRows(HWND options, Record& record) {
  for (const Row& row : rowsOf(GetDlgItem(options, IDC_OPTIONS_FEATURES)))
    record.line("row", row.name + "|" + row.size + "|" + row.state + "|" + std::to_string(row.image));
}

// The answer to a message box: the questions as asked for, the restart prompt No (a
// restart would end the Wine session), any other box OK.
int answerFor(const Box& box, const Steps& steps) {
  HWND no = GetDlgItem(box.window, IDNO);
  if (no == nullptr || !IsWindowVisible(no)) return IDOK;
  if (box.text.find("uninstall") != std::string::npos) return steps.uninstallAnswer == "yes" ? IDYES : IDNO;
  if (box.text.find("cancel") != std::string::npos) return IDYES;
  return IDNO;
}

// Types the refused folders and checks that the dialog stays over each, then the
// accepted folder, the clicks, and Install or Cancel.
void useOptions(HWND options, DWORD process, const Steps& steps, Record& record) {
  waitForOptionsScan(options);
  for (size_t i = 0; i < steps.directories.size(); ++i) {
    SetDlgItemTextA(options, IDC_OPTIONS_DIRECTORY, steps.directories[i].c_str());
    waitForOptionsScan(options);
    if (!steps.refused[i]) continue;
    PostMessageA(options, WM_COMMAND, IDOK, 0);
    Box box = waitForBox(process);
    record.line("box", box.text);
    answer(box, IDOK);
    Sleep(300);
    if (IsWindow(options) && IsWindowVisible(options)) record.line("dialog", "stays");
  }
  HWND list = GetDlgItem(options, IDC_OPTIONS_FEATURES);
  for (int row : steps.clicks) {
    const std::vector<Row> before = rowsOf(list);
    clickRow(list, row);
    for (int tries = 0; tries < 100 && rowsOf(list) == before; ++tries) Sleep(50);
    waitForOptionsScan(options);
  }
  recordRows(options, record);
  const bool uninstallForm = IsWindowVisible(GetDlgItem(options, IDC_OPTIONS_UNINSTALL)) != FALSE;
  PostMessageA(options, WM_COMMAND, steps.cancel ? IDCANCEL : uninstallForm ? IDC_OPTIONS_UNINSTALL : IDOK, 0);
}

// Answers every box and uses the options dialog once, until the process ends; `shown`
// tells whether it showed a window of its own.
DWORD followRun(HANDLE process, DWORD id, const Steps& steps, Record& record, bool* shown) {
  bool optionsUsed = false;
  for (DWORD waited = 0; waited < kRunLimit; waited += 50) {
    if (!*shown) *shown = waitForDialog(id, IDC_BAR_TOTAL, 0) != nullptr;
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process, &code);
      return code;
    }
    if (!optionsUsed) {
      HWND options = waitForDialog(id, IDC_OPTIONS_FEATURES, 0);
      if (options != nullptr && IsWindowVisible(options)) {
        useOptions(options, id, steps, record);
        optionsUsed = true;
        continue;
      }
    }
    Box box = waitForBox(id, "", 0);
    if (box.window != nullptr) {
      *shown = true;
      record.line("box", box.text);
      answer(box, answerFor(box, steps));
      // The box goes before the next look.
      for (int tries = 0; tries < 100 && IsWindow(box.window) && IsWindowVisible(box.window); ++tries) Sleep(20);
    }
  }
  TerminateProcess(process, 99);
  return 99;
}

bool readSteps(int count, char** arguments, Steps* steps) {
  for (int i = 0; i < count; ++i) {
    const std::string step = arguments[i];
    const size_t equals = step.find('=');
    const std::string name = step.substr(0, equals), value = equals == std::string::npos ? "" : step.substr(equals + 1);
    if (step == "cancel") {
      steps->cancel = true;
    } else if (step == "quiet") {
      steps->quiet = true;
    } else if (name == "uninstall") {
      steps->uninstallAnswer = value;
    } else if (name == "dir" || name == "refuse") {
      steps->directories.push_back(value);
      steps->refused.push_back(name == "refuse");
    } else if (name == "click") {
      steps->clicks.push_back(atoi(value.c_str()));
    } else if (name == "hold") {
      steps->hold = value;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Steps steps;
  if (argc < 3 || !readSteps(argc - 3, argv + 3, &steps)) {
    fprintf(stderr, "usage: installer_driver OUT \"COMMAND LINE\" [STEP...]\n");
    return 2;
  }
  Record record(argv[1]);
  HANDLE held = INVALID_HANDLE_VALUE;
  if (!steps.hold.empty()) {
    held = CreateFileA(steps.hold.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 3;
  }
  PROCESS_INFORMATION started;
  if (!startCommandLine(argv[2], &started)) return 4;
  CloseHandle(started.hThread);
  bool shown = false;
  DWORD code = followRun(started.hProcess, started.dwProcessId, steps, record, &shown);
  CloseHandle(started.hProcess);
  DWORD copyId = 0;
  HANDLE copy = shown || steps.quiet ? nullptr : waitForRestartedCopy(started.dwProcessId, &copyId);
  if (copy != nullptr) {
    code = followRun(copy, copyId, steps, record, &shown);
    CloseHandle(copy);
  }
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  record.line("exit", std::to_string(static_cast<long>(code)));
  return 0;
}
