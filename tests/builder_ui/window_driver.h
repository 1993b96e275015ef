// Drives the builder's window from another process under Wine: starts the program in a
// folder of its own, finds its windows by title, sets texts, clicks buttons and rows,
// reads list views through memory in the builder's process, and saves screenshots.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "programs_support.h"

namespace builder_ui_test {

using programs_test::readFile;
using programs_test::TempFolder;
using programs_test::windowsPath;
using programs_test::writeFile;
using programs_test::copyTree;

// The names of the files in a folder, sorted.
std::vector<std::string> fileNames(const std::string& folder);

// Polls until `condition` holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, DWORD milliseconds = 10000) {
  for (DWORD waited = 0;; waited += 20) {
    if (condition()) return true;
    if (waited >= milliseconds) return false;
    Sleep(20);
  }
}

// A screenshot read back: pixels row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;
  COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool readScreenshot(const std::string& bmpPath, Picture* picture);
// The number of colours of a screenshot; 0 when the file cannot be read.
size_t colourCount(const std::string& bmpPath);

std::string windowText(HWND window);
// Sets the text as a user would type it (the control reports the change).
void setWindowText(HWND window, const std::string& text);

class BuilderProcess {
 public:
  // Copies the builder and the files it needs beside it into `folder` and starts it
  // there without arguments; `locale` (a Unix locale name) picks its language.
  BuilderProcess(const std::string& folder, const char* locale = nullptr);
  ~BuilderProcess();  // ends the program when it is still running
  BuilderProcess(const BuilderProcess&) = delete;
  BuilderProcess& operator=(const BuilderProcess&) = delete;

  HWND main() const { return main_; }
  HWND control(int id) const { return GetDlgItem(main_, id); }
  bool running() const;
  // Waits for the program's end; true when it ended in time.
  bool waitForExit(DWORD milliseconds = 10000);
  // A top-level window of the builder with that exact title (a dialog or a message
  // box), or null when none shows up in time.
  HWND waitForWindow(const std::string& title, DWORD milliseconds = 10000) const;
  // Whether such a window is open now.
  HWND findWindow(const std::string& title) const;

  // A menu or context-menu command, as the menu would send it.
  void command(int id) const;
  // Clicks a button without waiting (it may open a modal window).
  static void click(HWND button);
  // Answers a message box or a dialog by one of its buttons and waits for it to close.
  static bool answer(HWND window, int button);

  // The file dialogs: types the path and confirms.
  bool chooseFile(const std::string& title, const std::string& path) const;

  // List views of the builder's windows.
  int rowCount(HWND list) const;
  std::string rowText(HWND list, int row) const;
  std::string columnTitle(HWND list) const;
  bool rowSelected(HWND list, int row) const;
  // Whether a row shows the cut (grayed) state: a disabled language.
  bool rowCut(HWND list, int row) const;
  void selectRow(HWND list, int row, bool selected) const;
  // Clicks (or double-clicks, or right-clicks) a row with the mouse.
  enum Click { kLeft, kDouble, kRight };
  void clickRow(HWND list, int row, Click click = kLeft) const;
  // Clicks a tab of the tab control with the mouse.
  void clickTab(HWND tabs, int index) const;
  // Clicks a row and waits for `effect`; a click the control missed is repeated once.
  bool clickRowUntil(HWND list, int row, Click click, const std::function<bool()>& effect) const;
  // Right-clicks a row (or, with row -1, the empty space below the rows), waits for
  // the context menu and closes it without a choice.
  bool openAndCloseContextMenu(HWND list, int row) const;
  // Waits for the context menu a right click opened and closes it without a choice.
  bool closeContextMenu() const;
  // The text of a tab of a tab control.
  std::string tabText(HWND tabs, int index) const;

  // Opens the pop-up of the menu bar with that mnemonic as a user would, saves its
  // picture and reads from it which items are offered (true) or grayed (false), top to
  // bottom, separators left out; empty when no pop-up showed.
  std::vector<bool> menuOffers(char mnemonic, const std::string& picture) const;

  // Saves the window as a BMP file.
  bool screenshot(const std::string& path) const;
  bool screenshotOf(HWND window, const std::string& path) const;

 private:
  // A block of memory in the builder's process.
  struct Remote;
  static void clickAt(HWND window, POINT point, Click click);
  // Sends `message` with `item` copied into the builder's memory, its `buffer` pointing
  // to room for the answer there, and returns the text written into that room.
  template <typename Item>
  std::string remoteText(HWND control, UINT message, WPARAM wParam, Item item, LPSTR Item::*buffer) const;
  // Where a click on a row goes, in the list's client area (row -1: below the rows).
  POINT rowPoint(HWND list, int row) const;

  PROCESS_INFORMATION process_ = {};
  HWND main_ = nullptr;
};

}  // namespace builder_ui_test
