// The options dialog on a real window under Wine, with a fake plan behind it. The
// dialog runs modally on a thread of its own, as it does on the install worker; the
// test drives its real controls with messages, as a user's keys and clicks would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "fake_options_model.h"
#include "installer/resource.h"
#include "installer/win32/options_dialog.h"
#include "strings/installer_texts.h"

using installer::FeatureMark;

namespace {

bool waitUntil(const std::function<bool()>& condition, DWORD ms = 10000) {
  for (DWORD waited = 0; waited < ms; waited += 10) {
    if (condition()) return true;
    Sleep(10);
  }
  return condition();
}

struct DialogSearch {
  HWND except;
  HWND found;
};

BOOL CALLBACK matchDialog(HWND window, LPARAM data) {
  DialogSearch* s = reinterpret_cast<DialogSearch*>(data);
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  if (window != s->except && IsWindowVisible(window) && strcmp(name, "#32770") == 0) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// The first visible dialog-class window of a thread other than `except`.
HWND findDialog(DWORD thread, HWND except = nullptr) {
  DialogSearch search = {except, nullptr};
  EnumThreadWindows(thread, matchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string windowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// A standard plan: a fixed program, documentation with nested examples, one more.
void addStandardFeatures(FakeOptionsModel& model) {
  model.features = {
      {"Program", -1, FeatureMark::kFixed},
      {"Documentation", -1, FeatureMark::kSelected},
      {"Examples", 1, FeatureMark::kNotSelected},
      {"More examples", 2, FeatureMark::kNotSelected},
      {"Tools", -1, FeatureMark::kNotSelected},
  };
}

class OpenDialog {
 public:
  explicit OpenDialog(FakeOptionsModel& model, DWORD stopWaitMs = installer::kScannerStopWaitMs)
      : model_(model) {
    choice.selected = selected;
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, stopWaitMs] {
      threadId_ = GetCurrentThreadId();
      SetEvent(ready_);
      result = installer::runOptionsDialog(GetModuleHandleA(nullptr), nullptr, model_, choice, stopWaitMs);
      closed = true;
    });
    WaitForSingleObject(ready_, INFINITE);
    waitUntil([this] { return (window = findDialog(threadId_)) != nullptr; });
    list = GetDlgItem(window, IDC_OPTIONS_FEATURES);
  }
  ~OpenDialog() {
    if (!closed && window) EndDialog(window, IDCANCEL);  // a failed test leaves it open
    thread_.join();
    CloseHandle(ready_);
  }

  HWND control(int id) const { return GetDlgItem(window, id); }
  bool enabled(int id) const { return IsWindowEnabled(control(id)) != FALSE; }
  int rows() const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

  std::string cell(int row, int column) const {
    char text[512] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  int image(int row) const {
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
  }
  bool allRowsShow(const std::string& text) const {
    for (int i = 0; i < rows(); ++i)
      if (cell(i, 2) != text) return false;
    return rows() > 0;
  }
  // Both passes have run for the latest request and their results are shown.
  bool settled() const { return enabled(model_.uninstall ? IDC_OPTIONS_UNINSTALL : IDOK); }

  // A left click at a point of the list's client area, as the mouse would give it.
  void clickAt(POINT at) {
    LPARAM where = MAKELPARAM(at.x, at.y);
    // Sent, not posted: both are handled when the calls return.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(list, WM_LBUTTONUP, 0, where);
  }
  void clickRow(int row) {
    RECT bounds = {};
    bounds.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    clickAt(POINT{bounds.left + 60, (bounds.top + bounds.bottom) / 2});
  }
  void press(int id) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control(id))); }

  // The question box the dialog shows, once it is there.
  HWND question() {
    HWND box = nullptr;
    waitUntil([&] { return (box = findDialog(threadId_, window)) != nullptr; });
    return box;
  }

  bool waitClosed(DWORD ms = 10000) {
    return waitUntil([this] { return closed.load(); }, ms);
  }

  HWND window = nullptr;
  HWND list = nullptr;
  installer::OptionsChoice choice = {};
  bool selected[16] = {};
  std::atomic<INT_PTR> result{-2};
  std::atomic<bool> closed{false};

 private:
  FakeOptionsModel& model_;
  HANDLE ready_;
  DWORD threadId_ = 0;
  std::thread thread_;
};

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texts::setLanguage(texts::kEnglish);
    addStandardFeatures(model);
  }
  FakeOptionsModel model;
};

TEST_F(OptionsDialogTest, OpensCheckingThenShowsStatesAndInstallReturnsTheChoice) {
  model.hold = true;
  OpenDialog dialog(model);
  ASSERT_NE(dialog.window, nullptr);
  EXPECT_EQ(windowText(dialog.window), "Installation options");
  ASSERT_EQ(dialog.rows(), 5);
  EXPECT_TRUE(dialog.allRowsShow("Checking..."));
  EXPECT_FALSE(dialog.enabled(IDOK));
  EXPECT_FALSE(IsWindowVisible(dialog.control(IDC_OPTIONS_UNINSTALL)));
  // Indentation follows the depth; the marks are the plan's initial ones.
  EXPECT_EQ(dialog.cell(0, 0), "Program");
  EXPECT_EQ(dialog.cell(2, 0), std::string(10, ' ') + "Examples");
  EXPECT_EQ(dialog.cell(3, 0), std::string(20, ' ') + "More examples");
  EXPECT_EQ(dialog.image(0), 2);
  EXPECT_EQ(dialog.image(1), 0);
  EXPECT_EQ(dialog.image(4), 1);

  model.hold = false;
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  EXPECT_EQ(dialog.cell(0, 1), "1 K");
  EXPECT_EQ(dialog.cell(0, 2), "Up to date");
  EXPECT_EQ(dialog.cell(4, 2), "Not yet installed");
  EXPECT_EQ(windowText(dialog.control(IDC_OPTIONS_DISK_SPACE)), "Necessary disk space : 3 K");
  EXPECT_EQ(model.fileInfoPasses, 1);
  EXPECT_EQ(model.lastStatusRequest().directory, "C:\\Product");

  dialog.press(IDOK);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_EQ(dialog.result, IDOK);
  EXPECT_FALSE(dialog.choice.uninstallAll);
  EXPECT_STREQ(dialog.choice.directory, "C:\\Product");
  EXPECT_EQ(dialog.choice.language, 1);
  const bool expected[5] = {true, true, false, false, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.choice.selected[i], expected[i]) << i;
}

TEST_F(OptionsDialogTest, EveryKeystrokeInTheDirectoryRechecksAndHoldsInstallBack) {
  OpenDialog dialog(model);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  model.hold = true;
  HWND edit = dialog.control(IDC_OPTIONS_DIRECTORY);
  SendMessageA(edit, EM_SETSEL, 10, 10);  // the caret at the end
  SendMessageA(edit, WM_CHAR, 'x', 0);
  EXPECT_TRUE(dialog.allRowsShow("Checking..."));
  EXPECT_FALSE(dialog.enabled(IDOK));
  EXPECT_EQ(windowText(dialog.control(IDC_OPTIONS_DISK_SPACE)), "");
  ASSERT_TRUE(waitUntil([&] { return model.fileInfoPasses == 2; }));
  // Install does nothing while a pass is wanted, whatever sends it.
  dialog.press(IDOK);
  Sleep(200);
  EXPECT_FALSE(dialog.closed);

  model.hold = false;
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  EXPECT_EQ(dialog.cell(1, 2), "Up to date");
  EXPECT_EQ(model.lastStatusRequest().directory, "C:\\Productx");
  dialog.press(IDOK);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_STREQ(dialog.choice.directory, "C:\\Productx");
}

TEST_F(OptionsDialogTest, ClicksToggleOnlyFreeFeaturesAndAskOnlyForTheStatusPass) {
  OpenDialog dialog(model);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  int statusPasses = model.statusPasses;

  // A fixed Feature, and the empty space below the last row: nothing changes.
  dialog.clickRow(0);
  RECT last = {LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(dialog.list, LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&last));
  dialog.clickAt(POINT{last.left + 60, last.bottom + 30});
  Sleep(300);
  EXPECT_EQ(dialog.image(0), 2);
  EXPECT_TRUE(dialog.enabled(IDOK));
  EXPECT_EQ(model.statusPasses, statusPasses);
  EXPECT_EQ(windowText(dialog.control(IDC_OPTIONS_DISK_SPACE)), "Necessary disk space : 3 K");

  // A free one toggles, and only the status pass runs again, on the new selection.
  dialog.clickRow(4);
  EXPECT_EQ(dialog.image(4), 0);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  EXPECT_EQ(model.fileInfoPasses, 1);
  EXPECT_EQ(model.lastStatusRequest().selected, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_EQ(windowText(dialog.control(IDC_OPTIONS_DISK_SPACE)), "Necessary disk space : 8 K");
  dialog.clickRow(1);
  EXPECT_EQ(dialog.image(1), 1);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  dialog.press(IDOK);
  ASSERT_TRUE(dialog.waitClosed());
  const bool expected[5] = {true, false, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.choice.selected[i], expected[i]) << i;
}

// "..." opens the folder browser on the current folder; its OK puts the folder into
// the edit, which runs both passes again; its Cancel changes nothing.
TEST_F(OptionsDialogTest, TheFolderBrowserWritesTheChosenFolder) {
  model.directory = "C:\\windows\\system32";
  OpenDialog dialog(model);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));

  dialog.press(IDC_OPTIONS_BROWSE);
  HWND browser = dialog.question();
  ASSERT_NE(browser, nullptr);
  SendMessageA(GetDlgItem(browser, IDCANCEL), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(browser); }));
  Sleep(200);
  EXPECT_EQ(model.fileInfoPasses, 1);
  EXPECT_TRUE(dialog.enabled(IDOK));

  SetWindowTextA(dialog.control(IDC_OPTIONS_DIRECTORY), "C:\\windows");
  ASSERT_TRUE(waitUntil([&] { return dialog.settled() && model.fileInfoPasses == 2; }));
  dialog.press(IDC_OPTIONS_BROWSE);
  browser = dialog.question();
  ASSERT_NE(browser, nullptr);
  SendMessageA(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return model.fileInfoPasses == 3 && dialog.settled(); }));
  std::string chosen = windowText(dialog.control(IDC_OPTIONS_DIRECTORY));
  CharUpperA(&chosen[0]);
  EXPECT_EQ(chosen, "C:\\WINDOWS");
  dialog.press(IDOK);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_TRUE(dialog.choice.browsedFolder);
}

struct LanguageCase {
  unsigned mask;
  int defaultLanguage;
  int entries;
  int chosenLanguage;  // what the passes and the choice use
};

TEST_F(OptionsDialogTest, TheMaskDecidesWhichLanguagesAreOffered) {
  const LanguageCase cases[] = {
      {0x00, 2000, 8, 2000},  // everything offered, the default chosen
      {0xFE, 5, 1, 1},        // English only: it replaces the excluded default
      {0xFF, 5, 0, 5},        // none offered: the default stays
      {0x02, 4, 7, 4},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.mask);
    model.mask = c.mask;
    model.defaultLang = c.defaultLanguage;
    OpenDialog dialog(model);
    HWND box = dialog.control(IDC_OPTIONS_LANGUAGE);
    EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), c.entries);
    ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
    EXPECT_EQ(model.lastStatusRequest().language, c.chosenLanguage);
    dialog.press(IDOK);
    ASSERT_TRUE(dialog.waitClosed());
    EXPECT_EQ(dialog.choice.language, c.chosenLanguage);
  }
}

TEST_F(OptionsDialogTest, ChangingTheLanguageRunsBothPassesInIt) {
  OpenDialog dialog(model);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  model.hold = true;
  HWND box = dialog.control(IDC_OPTIONS_LANGUAGE);
  SendMessageA(box, CB_SETCURSEL, 7, 0);  // Japanese, as the user picks it
  SendMessageA(dialog.window, WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_LANGUAGE, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
  EXPECT_TRUE(dialog.allRowsShow("Checking..."));
  EXPECT_FALSE(dialog.enabled(IDOK));
  model.hold = false;
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  EXPECT_EQ(model.fileInfoPasses, 2);
  EXPECT_EQ(model.lastStatusRequest().language, 2000);
  dialog.press(IDOK);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_EQ(dialog.choice.language, 2000);
}

TEST_F(OptionsDialogTest, TheUninstallFormLocksTheChoicesAndRemovesEverything) {
  model.uninstall = true;
  model.directory = "C:\\Installed\\Product";
  OpenDialog dialog(model);
  EXPECT_FALSE(IsWindowVisible(dialog.control(IDOK)));
  EXPECT_TRUE(IsWindowVisible(dialog.control(IDC_OPTIONS_UNINSTALL)));
  for (int id : {IDC_OPTIONS_LANGUAGE, IDC_OPTIONS_BROWSE, IDC_OPTIONS_FEATURES, IDC_OPTIONS_DIRECTORY})
    EXPECT_FALSE(dialog.enabled(id)) << id;
  EXPECT_EQ(windowText(dialog.control(IDC_OPTIONS_DIRECTORY)), "C:\\Installed\\Product");
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));

  dialog.press(IDC_OPTIONS_UNINSTALL);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_EQ(dialog.result, IDOK);
  EXPECT_TRUE(dialog.choice.uninstallAll);
  EXPECT_STREQ(dialog.choice.directory, "C:\\Installed\\Product");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(dialog.choice.selected[i]) << i;
}

TEST_F(OptionsDialogTest, CancelAsksFirstAndNoKeepsTheDialog) {
  OpenDialog dialog(model);
  dialog.press(IDCANCEL);
  HWND box = dialog.question();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(windowText(GetDlgItem(box, 0xFFFF)), "Do you really want to cancel installation ?");
  SendMessageA(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
  EXPECT_FALSE(dialog.closed);

  dialog.press(IDCANCEL);
  box = dialog.question();
  ASSERT_NE(box, nullptr);
  SendMessageA(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_EQ(dialog.result, IDCANCEL);
}

// A pass that does not listen outlasts the dialog's wait: the dialog closes on time,
// and when the pass ends at last its results go nowhere (the window is gone) and no
// further pass starts.
TEST_F(OptionsDialogTest, ClosingDuringADeafPassDoesNotWaitForItNorTouchTheWindowAfter) {
  model.deaf = true;
  OpenDialog dialog(model, /*stopWaitMs=*/200);
  ASSERT_TRUE(waitUntil([&] { return model.statusPasses == 1; }));
  HWND window = dialog.window;
  dialog.press(IDCANCEL);
  SendMessageA(GetDlgItem(dialog.question(), IDYES), BM_CLICK, 0, 0);
  ASSERT_TRUE(dialog.waitClosed());
  EXPECT_TRUE(model.inPass);
  EXPECT_FALSE(IsWindow(window));
  model.deaf = false;
  ASSERT_TRUE(waitUntil([&] { return !model.inPass; }));
  Sleep(300);
  EXPECT_EQ(model.statusPasses, 1);
  EXPECT_EQ(model.fileInfoPasses, 1);
}

// Not a check: with VELD_OPTIONS_SHOTS set to a folder, opens the dialog in the
// language of VELD_OPTIONS_SHOT_LANGUAGE ("fr" or English), settled, writes "ready"
// there and waits for "taken" before it closes (scripts take the picture between).
TEST_F(OptionsDialogTest, Screenshot) {
  const char* folder = getenv("VELD_OPTIONS_SHOTS");
  if (!folder) GTEST_SKIP() << "no screenshot folder";
  const char* language = getenv("VELD_OPTIONS_SHOT_LANGUAGE");
  bool french = language && strcmp(language, "fr") == 0;
  texts::setLanguage(french ? texts::kFrench : texts::kEnglish);
  model.features[0].name = french ? "Programme" : "Program";
  model.features[2].name = french ? "Exemples" : "Examples";
  model.defaultLang = french ? 5 : 1;
  OpenDialog dialog(model);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  dialog.clickRow(4);
  ASSERT_TRUE(waitUntil([&] { return dialog.settled(); }));
  std::string base = std::string("Z:") + folder;
  FILE* ready = fopen((base + "\\ready").c_str(), "w");
  ASSERT_NE(ready, nullptr);
  fclose(ready);
  waitUntil([&] { return GetFileAttributesA((base + "\\taken").c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
  EndDialog(dialog.window, IDCANCEL);
  dialog.waitClosed();
}

}  // namespace
