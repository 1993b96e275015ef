/*
 * Drives another process's windows from outside: starting it with CreateProcessA, polling the
 * top-level windows every 50 ms for a message box or a dialog of that process, and posting
 * commands or mouse clicks to them. A message box is any visible window holding a control with id
 * 0xFFFF, and its text is compared whole. List-view messages whose argument is a pointer cannot
 * reach into this process, so RemoteBlock allocates memory in the window's own process: rowsOf and
 * clickRow write the request there, send the message, then read the answer back.
 */
#include "installer_windows.h"

#include <commctrl.h>

#include "resource.h"

namespace programs_test {
namespace {

constexpr int kMessageBoxText = 0xFFFF;

// Filled in by the caller; lookAtWindow copies the first match into found.
struct BoxSearch {
  DWORD process;     // 0: any process
  std::string text;  // empty: any text
  Box found;
};

// Returning TRUE keeps EnumWindows going; FALSE stops it at the first visible window of the wanted
// process whose 0xFFFF control holds exactly the wanted text.
BOOL CALLBACK lookAtWindow(HWND window, LPARAM parameter) {
  BoxSearch& search = *reinterpret_cast<BoxSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search.process != 0 && owner != search.process) return TRUE;
  HWND label = GetDlgItem(window, kMessageBoxText);
  if (!IsWindowVisible(window) || label == nullptr) return TRUE;
  char content[2048] = "";
  GetWindowTextA(label, content, sizeof content);
  if (!search.text.empty() && search.text != content) return TRUE;
  search.found = {window, owner, content};
  return FALSE;
}

}  // namespace

std::string temporaryFolder() {
  char path[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, path);
  char longPath[MAX_PATH] = "";
  // GetLongPathNameA expands short 8.3 components, so the result compares equal to the long form
  // of the same folder.
  GetLongPathNameA(path, longPath, MAX_PATH);
  return longPath;
}

bool startCommandLine(const std::string& commandLine, PROCESS_INFORMATION* process) {
  // CreateProcessA may write into its command-line buffer, so it gets a modifiable copy rather
  // than the const string.
  std::string writable = commandLine;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  *process = PROCESS_INFORMATION{};
  return CreateProcessA(nullptr, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process) !=
         FALSE;
}

bool start(const std::string& program, const std::string& arguments, PROCESS_INFORMATION* process) {
  // For example, program "C:\a b\setup.exe" with arguments "/S" gives "C:\a b\setup.exe" in quotes
  // followed by " /S", so a space in the path cannot split it.
  std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  *process = PROCESS_INFORMATION{};
  return CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process) != FALSE;
}

// Both waits look at least once, then every 50 ms until the time is over.
Box waitForBox(DWORD process, const std::string& wanted, DWORD milliseconds) {
  // waited counts sleeps, not measured time: with 15000 ms the loop checks 301 times, at 0, 50, …
  // 15000.
  for (DWORD waited = 0;; waited += 50) {
    BoxSearch search = {process, wanted, {}};
    EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found.window != nullptr) return search.found;
    if (waited >= milliseconds) return Box();
    Sleep(50);
  }
}

// Posts, not sends, so the call returns without waiting for the box to close; the button id goes
// in wParam as a click would send it.
void answer(const Box& box, int button) { PostMessageA(box.window, WM_COMMAND, button, 0); }

HWND waitForDialog(DWORD process, int controlId, DWORD milliseconds) {
  for (DWORD waited = 0;; waited += 50) {
    // "#32770" is the system dialog class; only top-level dialogs are walked.
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w != nullptr;
         w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == process && GetDlgItem(w, controlId) != nullptr) return w;
    }
    if (waited >= milliseconds) return nullptr;
    Sleep(50);
  }
}

std::string controlText(HWND window, int id) {
  char content[1024] = "";
  GetDlgItemTextA(window, id, content, sizeof content);
  return content;
}

namespace {

// A block of memory in the process that owns a window, for the messages whose
// arguments point to memory.
class RemoteBlock {
 public:
  // If OpenProcess or VirtualAllocEx fails, address_ stays null, and both callers check address()
  // before using the block.
  RemoteBlock(HWND window, size_t size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process_ != nullptr)
      address_ = static_cast<char*>(VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  }
  ~RemoteBlock() {
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  // Copying is deleted so the remote memory is released and the handle closed exactly once.
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  char* address() const { return address_; }
  void write(size_t offset, const void* data, size_t size) const {
    WriteProcessMemory(process_, address_ + offset, data, size, nullptr);
  }
  void read(size_t offset, void* data, size_t size) const {
    ReadProcessMemory(process_, address_ + offset, data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  char* address_ = nullptr;
};

}  // namespace

std::vector<Row> rowsOf(HWND list) {
  std::vector<Row> rows;
  constexpr size_t kTextSize = 512;
  RemoteBlock remote(list, sizeof(LVITEMA) + kTextSize);
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; remote.address() != nullptr && i < count; ++i) {
    Row row = {};
    std::string* cells[] = {&row.name, &row.size, &row.state};
    for (int column = 0; column < 3; ++column) {
      LVITEMA item = {};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = i;
      item.iSubItem = column;
      // The text buffer lies just after the LVITEMA in the same remote block, so the list writes
      // the cell's text in its own process.
      item.pszText = remote.address() + sizeof(LVITEMA);
      item.cchTextMax = kTextSize;
      remote.write(0, &item, sizeof item);
      SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.address()));
      char cell[kTextSize] = "";
      remote.read(0, &item, sizeof item);
      remote.read(sizeof(LVITEMA), cell, kTextSize);
      // Forces a terminator in case the cell filled all 512 bytes.
      cell[kTextSize - 1] = '\0';
      *cells[column] = cell;
      if (column == 0) row.image = item.iImage;
    }
    rows.push_back(row);
  }
  return rows;
}

bool clickRow(HWND list, int row) {
  RemoteBlock remote(list, sizeof(RECT));
  if (remote.address() == nullptr) return false;
  RECT rect = {};
  // On input, LVM_GETITEMRECT reads which part of the item is wanted from rect.left.
  rect.left = LVIR_LABEL;
  remote.write(0, &rect, sizeof rect);
  if (!SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote.address()))) return false;
  remote.read(0, &rect, sizeof rect);
  // 4 pixels inside the label's left edge, vertically centred: top 20 and bottom 36 give y 28.
  const LPARAM at = MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  return true;
}

void waitForOptionsScan(HWND options) {
  // Watches whichever of OK and Uninstall is visible.
  const int button = IsWindowVisible(GetDlgItem(options, IDOK)) ? IDOK : IDC_OPTIONS_UNINSTALL;
  // After 400 tries of 50 ms, about 20 seconds, it returns without any signal of failure.
  for (int tries = 0; tries < 400; ++tries) {
    if (IsWindowEnabled(GetDlgItem(options, button)) && !controlText(options, IDC_OPTIONS_DISK_SPACE).empty()) return;
    Sleep(50);
  }
}

}  // namespace programs_test
