#include "window_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace builder_ui_test {

bool copyTree(const std::string& from, const std::string& to) {
  CreateDirectoryA(to.c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((from + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = copyTree(from + "\\" + name, to + "\\" + name) && ok;
    else
      ok = CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE) && ok;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

std::vector<std::string> fileNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::string windowText(HWND window) {
  char text[4096] = "";
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
  return text;
}

void setWindowText(HWND window, const std::string& text) {
  SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// ---- the builder's process ----------------------------------------------------------

struct BuilderProcess::Remote {
  HANDLE process;
  void* address;
  Remote(HANDLE process, size_t size)
      : process(process), address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~Remote() { VirtualFreeEx(process, address, 0, MEM_RELEASE); }
  LPARAM at(size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address) + offset); }
  void write(const void* data, size_t size, size_t offset = 0) const {
    WriteProcessMemory(process, static_cast<char*>(address) + offset, data, size, nullptr);
  }
  void read(void* data, size_t size, size_t offset = 0) const {
    ReadProcessMemory(process, static_cast<char*>(address) + offset, data, size, nullptr);
  }
};

BuilderProcess::BuilderProcess(const std::string& folder, const char* locale) {
  const std::string program = folder + "\\veldbuild.exe";
  CopyFileA(windowsPath(VELD_VELDBUILD_EXE).c_str(), program.c_str(), FALSE);
  CopyFileA(windowsPath(VELD_VOID_ISF).c_str(), (folder + "\\void.isf").c_str(), FALSE);
  CopyFileA(windowsPath(VELD_VELDSETUP_EXE).c_str(), (folder + "\\setup.exe").c_str(), FALSE);
  CopyFileA(windowsPath(VELD_UNICOWS_DLL).c_str(), (folder + "\\unicows.dll").c_str(), FALSE);
  if (locale) {
    // Wine takes the user's language from the Unix locale of the new process.
    SetEnvironmentVariableA("LOCPATH", VELD_LOCALE_DIR);
    SetEnvironmentVariableA("LC_ALL", locale);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + program + "\"";
  if (CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                     &process_)) {
    main_ = waitForWindow("VeldSetup V1.002", 20000);
  }
  if (locale) {
    SetEnvironmentVariableA("LC_ALL", nullptr);
    SetEnvironmentVariableA("LOCPATH", nullptr);
  }
}

BuilderProcess::~BuilderProcess() {
  if (!process_.hProcess) return;
  if (running()) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

bool BuilderProcess::running() const {
  return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool BuilderProcess::waitForExit(DWORD milliseconds) {
  return process_.hProcess && WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

namespace {

struct Search {
  DWORD processId;
  const std::string* title;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  if (windowText(window) != *search->title) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND BuilderProcess::findWindow(const std::string& title) const {
  Search search = {process_.dwProcessId, &title, nullptr};
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND BuilderProcess::waitForWindow(const std::string& title, DWORD milliseconds) const {
  HWND found = nullptr;
  waitFor([&] { return (found = findWindow(title)) != nullptr; }, milliseconds);
  return found;
}

void BuilderProcess::command(int id) const { PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void BuilderProcess::click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool BuilderProcess::answer(HWND window, int button) {
  if (!window) return false;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  return waitFor([&] { return !IsWindow(window); });
}

bool BuilderProcess::chooseFile(const std::string& title, const std::string& path) const {
  HWND dialog = waitForWindow(title);
  if (!dialog) return false;
  // The file name box: a combo box with an edit, or a plain edit.
  HWND name = GetDlgItem(dialog, 0x47c);
  if (!name) name = GetDlgItem(dialog, 0x480);
  if (!name) return false;
  setWindowText(name, path);
  return answer(dialog, IDOK);
}

int BuilderProcess::rowCount(HWND list) const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

std::string BuilderProcess::rowText(HWND list, int row) const {
  Remote remote(process_.hProcess, sizeof(LVITEMA) + 1024);
  LVITEMA item = {};
  item.iSubItem = 0;
  item.cchTextMax = 1024;
  item.pszText = reinterpret_cast<char*>(remote.at(sizeof item));
  remote.write(&item, sizeof item);
  SendMessageA(list, LVM_GETITEMTEXTA, row, remote.at());
  char text[1025] = "";
  remote.read(text, 1024, sizeof item);
  return text;
}

std::string BuilderProcess::columnTitle(HWND list) const {
  Remote remote(process_.hProcess, sizeof(LVCOLUMNA) + 1024);
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT;
  column.cchTextMax = 1024;
  column.pszText = reinterpret_cast<char*>(remote.at(sizeof column));
  remote.write(&column, sizeof column);
  SendMessageA(list, LVM_GETCOLUMNA, 0, remote.at());
  char text[1025] = "";
  remote.read(text, 1024, sizeof column);
  return text;
}

bool BuilderProcess::rowSelected(HWND list, int row) const {
  return (SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void BuilderProcess::selectRow(HWND list, int row, bool selected) const {
  Remote remote(process_.hProcess, sizeof(LVITEMA));
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  remote.write(&item, sizeof item);
  SendMessageA(list, LVM_SETITEMSTATE, row, remote.at());
}

void BuilderProcess::clickAt(HWND window, POINT point, Click click) {
  // The builder finds the row under the cursor, so the cursor goes there first; the
  // button messages go to the control itself.
  POINT screen = point;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  const LPARAM at = MAKELPARAM(point.x, point.y);
  if (click == kRight) {
    PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(window, WM_RBUTTONUP, 0, at);
  } else {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    if (click == kDouble) {
      PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      PostMessageA(window, WM_LBUTTONUP, 0, at);
    }
  }
  Sleep(300);
}

void BuilderProcess::clickRow(HWND list, int row, Click click) const {
  Remote remote(process_.hProcess, sizeof(RECT));
  RECT box = {};
  box.left = LVIR_LABEL;
  remote.write(&box, sizeof box);
  SendMessageA(list, LVM_GETITEMRECT, row, remote.at());
  remote.read(&box, sizeof box);
  clickAt(list, POINT{box.left + 6, (box.top + box.bottom) / 2}, click);
}

void BuilderProcess::clickTab(HWND tabs, int index) const {
  Remote remote(process_.hProcess, sizeof(RECT));
  SendMessageA(tabs, TCM_GETITEMRECT, index, remote.at());
  RECT box = {};
  remote.read(&box, sizeof box);
  clickAt(tabs, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, kLeft);
}

bool BuilderProcess::closeContextMenu() const {
  HWND menu = nullptr;
  const bool shown = waitFor([&] {
    menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu);
  }, 5000);
  PostMessageA(main_, WM_CANCELMODE, 0, 0);
  return shown && waitFor([&] { return !IsWindowVisible(menu); }, 5000);
}

bool BuilderProcess::screenshot(const std::string& path) const { return screenshotOf(main_, path); }

bool BuilderProcess::screenshotOf(HWND window, const std::string& path) const {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(500);
  RECT box;
  GetWindowRect(window, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  SelectObject(memory, old);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4d42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + stride * height);
  std::string bytes(reinterpret_cast<char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<char*>(&info.bmiHeader), sizeof info.bmiHeader);
  bytes.append(static_cast<char*>(bits), stride * height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return writeFile(path, bytes);
}

}  // namespace builder_ui_test
