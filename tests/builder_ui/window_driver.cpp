/*
 * Helpers that drive the builder's window from a test process. BuilderProcess copies the builder
 * and its companion files into a folder, starts it, keeps its process handles and finds its
 * top-level windows by title through EnumWindows. List views and tab controls write their answers
 * into the builder's own memory, so each query goes through a Remote block allocated there, which
 * is written, sent and read back. Actions are posted and then confirmed by waitFor polling, and
 * screenshots go to 24-bit BMP files that readScreenshot and menuItemsOffered turn back into
 * pixels and grayed menu items.
 */
#include "window_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

namespace builder_ui_test {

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

bool readScreenshot(const std::string& bmpPath, Picture* picture) {
  std::string bytes;
  if (!readFile(bmpPath, &bytes) || bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  std::memcpy(&file, bytes.data(), sizeof file);
  std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
  // Only 24-bit bottom-up bitmaps up to 10000 pixels a side are accepted, which is the format
  // screenshotOf writes.
  if (info.biBitCount != 24 || info.biWidth <= 0 || info.biHeight <= 0 || info.biWidth > 10000 ||
      info.biHeight > 10000)
    return false;
  // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, which rounds up to
  // 16.
  const size_t stride = (static_cast<size_t>(info.biWidth) * 3 + 3) & ~size_t(3);
  if (file.bfOffBits + stride * info.biHeight > bytes.size()) return false;
  picture->width = info.biWidth;
  picture->height = info.biHeight;
  picture->pixels.assign(static_cast<size_t>(info.biWidth) * info.biHeight, 0);
  for (int y = 0; y < picture->height; ++y) {
    // The rows are stored bottom-up, each pixel as blue, green, red.
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(bytes.data()) + file.bfOffBits + stride * (picture->height - 1 - y);
    for (int x = 0; x < picture->width; ++x)
      picture->pixels[static_cast<size_t>(y) * picture->width + x] = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
  }
  return true;
}

size_t colourCount(const std::string& bmpPath) {
  Picture picture;
  if (!readScreenshot(bmpPath, &picture)) return 0;
  // Counts the distinct colours. The result is 0 only for an unreadable file, because any picture
  // that was read has at least one pixel.
  return std::set<COLORREF>(picture.pixels.begin(), picture.pixels.end()).size();
}

std::string windowText(HWND window) {
  // The buffer starts empty, so a window that is hung, gone or silent for 5 seconds yields an
  // empty string instead of blocking the test.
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
  // Commits the block in the builder's process, and the destructor releases it, so each Remote
  // lasts for one message exchange. at() gives addresses that are valid only in the builder's
  // process, which is why data crosses only through write and read.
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

// The builder, void.isf, setup.exe and unicows.dll are copied into the folder, replacing earlier
// copies, and the program runs with that folder as its working directory.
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
    // main_ stays null when the start fails or no window with this title appears within 20
    // seconds.
    main_ = waitForWindow("VeldSetup V1.002", 20000);
  }
  // The variables are set in this process only so that the child inherits them. They are removed
  // afterwards so that later processes start without them.
  if (locale) {
    SetEnvironmentVariableA("LC_ALL", nullptr);
    SetEnvironmentVariableA("LOCPATH", nullptr);
  }
}

BuilderProcess::~BuilderProcess() {
  if (!process_.hProcess) return;
  if (running()) {
    // A builder that is still running is killed and given up to 5 seconds to end before its
    // handles are closed.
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
  // Returning TRUE continues the enumeration. The first visible window of the builder's process
  // whose text equals the title ends it.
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

// The message is posted rather than sent, so a command that opens a modal dialog does not block
// the test.
void BuilderProcess::command(int id) const { PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void BuilderProcess::click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool BuilderProcess::answer(HWND window, int button) {
  if (!window) return false;
  // Posting the button's id with BN_CLICKED acts as a click on it. The call then waits up to 10
  // seconds for the window to be destroyed.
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

template <typename Item>
std::string BuilderProcess::remoteText(HWND control, UINT message, WPARAM wParam, Item item,
                                       LPSTR Item::*buffer) const {
  // One block holds the item followed by 1024 bytes of room for text, so the item's text pointer
  // can point into that same block.
  const size_t size = 1024;
  Remote remote(process_.hProcess, sizeof item + size);
  // item is a by-value copy, so pointing its buffer at the remote address leaves the caller's
  // structure unchanged.
  item.*buffer = reinterpret_cast<char*>(remote.at(sizeof item));
  remote.write(&item, sizeof item);
  SendMessageA(control, message, wParam, remote.at());
  // One byte more than is read keeps the text terminated even when the control fills all 1024
  // bytes.
  char text[size + 1] = "";
  remote.read(text, size, sizeof item);
  return text;
}

std::string BuilderProcess::rowText(HWND list, int row) const {
  LVITEMA item = {};
  item.cchTextMax = 1024;
  return remoteText(list, LVM_GETITEMTEXTA, row, item, &LVITEMA::pszText);
}

std::string BuilderProcess::columnTitle(HWND list) const {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT;
  column.cchTextMax = 1024;
  return remoteText(list, LVM_GETCOLUMNA, 0, column, &LVCOLUMNA::pszText);
}

bool BuilderProcess::rowSelected(HWND list, int row) const {
  return (SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

bool BuilderProcess::rowCut(HWND list, int row) const {
  return (SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_CUT) & LVIS_CUT) != 0;
}

void BuilderProcess::selectRow(HWND list, int row, bool selected) const {
  // The control reads the item from the builder's memory, and stateMask limits the change to the
  // selected bit.
  Remote remote(process_.hProcess, sizeof(LVITEMA));
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  remote.write(&item, sizeof item);
  SendMessageA(list, LVM_SETITEMSTATE, row, remote.at());
}

void BuilderProcess::clickAt(HWND window, POINT point, Click click) {
  // The builder finds the row under the cursor, so the cursor goes there first, and is
  // put back when something else moved it meanwhile; the button messages go to the
  // control itself.
  POINT screen = point;
  ClientToScreen(window, &screen);
  // The cursor is set again until reading it back gives the target, for at most 2 seconds. The
  // click is posted even if the cursor never gets there.
  waitFor([&] {
    POINT now;
    SetCursorPos(screen.x, screen.y);
    return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
  }, 2000);
  const LPARAM at = MAKELPARAM(point.x, point.y);
  if (click == kRight) {
    PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(window, WM_RBUTTONUP, 0, at);
  } else {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    if (click == kDouble) {
      // A double click is a full click followed by WM_LBUTTONDBLCLK and a second button-up, the
      // order a real double click produces.
      PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      PostMessageA(window, WM_LBUTTONUP, 0, at);
    }
  }
  Sleep(300);
}

POINT BuilderProcess::rowPoint(HWND list, int row) const {
  Remote remote(process_.hProcess, sizeof(RECT));
  RECT box = {};
  // LVM_GETITEMRECT takes the kind of rectangle in left, so this asks for the label's box.
  box.left = LVIR_LABEL;
  remote.write(&box, sizeof box);
  if (row >= 0) {
    SendMessageA(list, LVM_GETITEMRECT, row, remote.at());
    remote.read(&box, sizeof box);
    // 6 pixels in from the label's left edge, at its vertical middle, so the point falls inside
    // the label.
    return POINT{box.left + 6, (box.top + box.bottom) / 2};
  }
  // Below the last row, inside the list.
  RECT client;
  GetClientRect(list, &client);
  return POINT{client.right / 2, client.bottom - 8};
}

void BuilderProcess::clickRow(HWND list, int row, Click click) const { clickAt(list, rowPoint(list, row), click); }

bool BuilderProcess::clickRowUntil(HWND list, int row, Click click, const std::function<bool()>& effect) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    clickRow(list, row, click);
    if (waitFor(effect, 5000)) return true;
  }
  return false;
}

void BuilderProcess::clickTab(HWND tabs, int index) const {
  Remote remote(process_.hProcess, sizeof(RECT));
  // The tab's rectangle is fetched once. Each attempt clicks its centre and waits up to 5 seconds
  // for the control to report that index as current.
  SendMessageA(tabs, TCM_GETITEMRECT, index, remote.at());
  RECT box = {};
  remote.read(&box, sizeof box);
  for (int attempt = 0; attempt < 2; ++attempt) {
    clickAt(tabs, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, kLeft);
    if (waitFor([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index; }, 5000)) return;
  }
}

std::string BuilderProcess::tabText(HWND tabs, int index) const {
  TCITEMA tab = {};
  tab.mask = TCIF_TEXT;
  tab.cchTextMax = 1024;
  return remoteText(tabs, TCM_GETITEMA, index, tab, &TCITEMA::pszText);
}

namespace {

// The items of a pop-up menu's picture, top to bottom: true for an item drawn as
// offered, false for a grayed one; separators are left out. An offered item has dark
// text, or light text on the selection's colour; a grayed one has grey text.
std::vector<bool> menuItemsOffered(const Picture& menu) {
  const COLORREF background = GetSysColor(COLOR_MENU), selection = GetSysColor(COLOR_HIGHLIGHT);
  auto dark = [](COLORREF c) { return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80; };
  auto light = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; };
  std::vector<bool> offered;
  const int margin = 4;  // the frame, whose dark edge is no text
  int bandStart = -1;
  bool sawDark = false, sawSelection = false, sawLight = false;
  // The loop runs one row past the scanned area, and that row counts as unmarked, so a band
  // reaching the bottom margin is still closed and reported.
  for (int y = margin; y <= menu.height - margin; ++y) {
    bool marked = false;
    if (y < menu.height - margin) {
      for (int x = margin; x < menu.width - margin; ++x) {
        const COLORREF c = menu.at(x, y);
        // Selection-coloured pixels are noted but do not mark a row, so a highlight bar on its own
        // never forms a band.
        if (c == selection) {
          sawSelection = true;
          continue;
        }
        if (c == background) continue;
        marked = true;
        sawDark = sawDark || dark(c);
        sawLight = sawLight || light(c);
      }
    }
    if (marked && bandStart < 0) bandStart = y;
    if (!marked && bandStart >= 0) {
      // A band is an item only when it is more than 4 rows tall, so thinner bands such as
      // separators are dropped. For example, marked rows 20 to 31 close at y 32 with a height of
      // 12 and give one item.
      if (y - bandStart > 4) offered.push_back(sawDark || (sawSelection && sawLight));
      bandStart = -1;
      sawDark = sawSelection = sawLight = false;
    }
    // Selection colour seen in a row with no marks is forgotten, so only selection pixels within a
    // band's own rows can vouch for its light text.
    if (!marked && bandStart < 0) sawSelection = sawLight = false;
  }
  return offered;
}

}  // namespace

std::vector<bool> BuilderProcess::menuOffers(char mnemonic, const std::string& picture) const {
  std::vector<bool> offered;
  for (int attempt = 0; attempt < 4 && offered.empty(); ++attempt) {
    // The keyboard's way into the menu bar: the system prepares the pop-up (the
    // builder enables and grays its items) and shows it.
    PostMessageA(main_, WM_SYSCOMMAND, SC_KEYMENU, mnemonic);
    HWND menu = nullptr;
    if (!waitFor([&] { return (menu = FindWindowA("#32768", nullptr)) != nullptr && IsWindowVisible(menu); }, 5000)) {
      // A key no item answers leaves the menu bar waiting for the next key.
      PostMessageA(main_, WM_CANCELMODE, 0, 0);
      continue;
    }
    // A pop-up not painted yet shows what lay under it: its picture is taken again until
    // the menu's own colours (background, selection) fill most of it.
    waitFor([&] {
      Picture shot;
      if (!screenshotOf(menu, picture) || !readScreenshot(picture, &shot)) return false;
      const COLORREF background = GetSysColor(COLOR_MENU), selection = GetSysColor(COLOR_HIGHLIGHT);
      const size_t own = std::count_if(shot.pixels.begin(), shot.pixels.end(),
                                       [&](COLORREF c) { return c == background || c == selection; });
      // Below half, the picture is taken and read again. If 5 seconds pass this way, offered stays
      // empty and the outer loop tries again.
      if (own * 2 < shot.pixels.size()) return false;
      offered = menuItemsOffered(shot);
      return true;
    }, 5000);
    // The menu is cancelled in every case and its hiding is awaited, so the next attempt starts
    // from a closed menu.
    PostMessageA(main_, WM_CANCELMODE, 0, 0);
    waitFor([&] { return !IsWindowVisible(menu); }, 5000);
  }
  return offered;
}

bool BuilderProcess::openAndCloseContextMenu(HWND list, int row) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    clickRow(list, row, kRight);
    if (closeContextMenu()) return true;
  }
  return false;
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
  // Forces the window and its children to repaint now, then waits, because the pixels are copied
  // from the screen rather than from the window.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(500);
  RECT box;
  if (!GetWindowRect(window, &box)) return false;  // the window has gone
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return false;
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
  if (!bitmap || !bits) {
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  SelectObject(memory, old);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4d42;
  // The file is the two headers followed directly by the DIB's padded rows, the same layout and
  // stride that readScreenshot expects.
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
