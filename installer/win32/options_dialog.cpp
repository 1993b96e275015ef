/*
 * Runs the modal installation options dialog. runOptionsDialog picks the dialog template for the
 * current text language and builds an OptionsDialog on its own stack. It passes that object to the
 * dialog procedure, which stores it in DWLP_USER and routes each message to one of its methods.
 * initialize fills the columns, the language box and the Feature rows from the model, then starts
 * a status scanner that reports back with kScanDoneMessage. Every edit (a mark click, a language
 * or a directory) goes through request, which disables the buttons and hands the scanner the
 * current language, directory and selection. onScanDone enables the buttons again only when no
 * newer request is waiting, and runOptionsDialog frees everything once the dialog returns.
 */
#include "installer/win32/options_dialog.h"

#include <commctrl.h>
#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

#include "installer/resource.h"
#include "installer/win32/picture_strip.h"
#include "installer/win32/status_scanner.h"
#include "strings/installer_texts.h"

namespace installer {

namespace {

// Handed to startStatusScanner together with the dialog window; the dialog procedure answers this
// message with onScanDone.
constexpr UINT kScanDoneMessage = WM_APP + 1;
constexpr COLORREF kBackground = 0xD2584D;
// For example, a Feature three levels deep starts after 30 blanks; fillFeatures caps the count at
// 63, so depth 7 and deeper all show 63 blanks.
constexpr int kIndentPerLevel = 10;  // blanks before a Feature's name, per level

// Image indices in the Feature list's image list, the order of the marks' strip.
int markImage(FeatureMark mark) {
  // The order must match kMarkPictures (selected, not selected, fixed), since each value is an
  // image index into that strip.
  switch (mark) {
    case FeatureMark::kSelected: return 0;
    case FeatureMark::kNotSelected: return 1;
    case FeatureMark::kFixed: return 2;
  }
  // A value outside the enum is drawn as not selected.
  return 1;
}

// Holds the state of one run of the dialog. As a StatusSink, it lets readScanResults write sizes,
// states and disk space straight into the controls. marks and selected hold count entries each and
// are freed by runOptionsDialog.
struct OptionsDialog : StatusSink {
  OptionsModel& model;
  OptionsChoice& choice;
  DWORD stopWaitMs;
  HWND window = nullptr;
  HWND list = nullptr;
  // Clamped to at least zero by initialize, so every loop over the rows is bounded by it.
  int count = 0;
  FeatureMark* marks = nullptr;
  bool* selected = nullptr;  // the marks as the scanner's request wants them
  int language = 0;
  // Kept in step with the edit by onDirectoryChange and sent to the scanner; finish reads the edit
  // itself instead.
  char directory[MAX_PATH] = {};
  StatusScanner* scanner = nullptr;
  // Stays true until initialize ends, so the EN_CHANGE and CBN_SELCHANGE raised while the controls
  // are being filled issue no requests.
  bool initializing = true;
  // Cleared once a folder is browsed to; from then on setButtons keeps Uninstall disabled.
  bool uninstallAllowed = true;
  HBRUSH brush = nullptr;
  HIMAGELIST markImages = nullptr;
  HIMAGELIST flagImages = nullptr;

  OptionsDialog(OptionsModel& m, OptionsChoice& c, DWORD wait) : model(m), choice(c), stopWaitMs(wait) {}

  // Column 1 shows the size and column 2 shows the state of the Feature in that row.
  void featureStatus(int row, const char* sizeText, const char* stateText) override {
    setCell(row, 1, sizeText);
    setCell(row, 2, stateText);
  }
  void diskSpace(const char* text) override { SetDlgItemTextA(window, IDC_OPTIONS_DISK_SPACE, text); }

  // LVM_SETITEMTEXT takes the row in wParam and reads only iSubItem and pszText from the item.
  void setCell(int row, int column, const char* text) {
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  }

  void setButtons(BOOL enabled) {
    EnableWindow(GetDlgItem(window, IDOK), enabled);
    EnableWindow(GetDlgItem(window, IDC_OPTIONS_UNINSTALL), enabled && uninstallAllowed);
  }

  bool pending() const { return scanner && scanPending(*scanner); }

  // Tells the scanner what to work on next and asks for one or both passes.
  void request(bool fileInformation) {
    // Figures and buttons are cleared before the scanner is checked, so stale numbers never show
    // and Install waits for onScanDone.
    SetDlgItemTextA(window, IDC_OPTIONS_DISK_SPACE, "");
    setButtons(FALSE);
    if (!scanner) return;
    // Fixed Features count as selected here; only kNotSelected is left out.
    for (int i = 0; i < count; ++i) selected[i] = marks[i] != FeatureMark::kNotSelected;
    setScanRequest(*scanner, language, directory, selected);
    // A language or directory change resets every state cell to the checking text and asks for
    // file information. A mark click keeps the states and asks only for the status pass.
    if (fileInformation) {
      const char* checking = texts::installerText(kInstallerTextChecking);
      for (int i = 0; i < count; ++i) setCell(i, 2, checking);
      requestFileInformation(*scanner);
    } else {
      requestStatus(*scanner);
    }
  }

  // Clearing the pointer makes pending and onScanDone ignore any late scanner message. It is
  // called from finish, onCancel, WM_DESTROY and again after the dialog returns.
  void stopScanner() {
    stopStatusScanner(scanner, stopWaitMs);
    scanner = nullptr;
  }

  bool initialize(HWND dialog);
  void addColumns();
  void fillLanguages();
  void fillFeatures();
  int depthOf(const FeatureRow* rows, int index) const;
  void onClick(const NMITEMACTIVATE& click);
  void onLanguageChange();
  void onDirectoryChange();
  void onBrowse();
  void finish(bool uninstall);
  void onCancel();
  void onScanDone();
};

// Returns false only when the arrays cannot be allocated; the dialog procedure then ends the
// dialog with -1.
bool OptionsDialog::initialize(HWND dialog) {
  window = dialog;
  list = GetDlgItem(dialog, IDC_OPTIONS_FEATURES);
  count = model.featureCount();
  if (count < 0) count = 0;
  // At least one element is allocated, so a model with no Features does not ask calloc for zero
  // bytes, which could return null and be taken for a failure.
  size_t n = count > 0 ? static_cast<size_t>(count) : 1;
  marks = static_cast<FeatureMark*>(calloc(n, sizeof(FeatureMark)));
  selected = static_cast<bool*>(calloc(n, sizeof(bool)));
  if (!marks || !selected) return false;
  brush = CreateSolidBrush(kBackground);

  language = model.defaultLanguage();
  // The array starts zeroed and at most MAX_PATH - 1 bytes are copied, so the last byte always
  // stays the terminator.
  strncpy(directory, model.initialDirectory(), sizeof directory - 1);
  SetDlgItemTextA(dialog, IDC_OPTIONS_DIRECTORY, directory);
  // This limit matches the directory buffers, so GetDlgItemTextA never truncates what the user
  // typed.
  SendDlgItemMessageA(dialog, IDC_OPTIONS_DIRECTORY, EM_LIMITTEXT, MAX_PATH - 1, 0);
  // In uninstall mode only Uninstall and Cancel stay usable.
  if (model.uninstallMode()) {
    ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_OPTIONS_UNINSTALL), SW_SHOW);
    static const int kLocked[] = {IDC_OPTIONS_LANGUAGE, IDC_OPTIONS_BROWSE, IDC_OPTIONS_FEATURES,
                                  IDC_OPTIONS_DIRECTORY};
    for (int id : kLocked) EnableWindow(GetDlgItem(dialog, id), FALSE);
  }
  // The order matters: fillLanguages may replace `language` with the first offered one, and
  // fillFeatures passes that language and the directory to featureRow.
  addColumns();
  fillLanguages();
  fillFeatures();

  // The scanner starts only after the rows exist, because its results are written by row index.
  scanner = startStatusScanner(model, count, dialog, kScanDoneMessage);
  request(true);
  if (!scanner) setButtons(TRUE);  // no scanner thread: the choice is still possible
  SetFocus(list);
  // Cleared last, because SetDlgItemTextA above already raised EN_CHANGE for the directory edit.
  initializing = false;
  return true;
}

void OptionsDialog::addColumns() {
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT area;
  GetClientRect(list, &area);
  // The state column takes what the other two leave, so no horizontal scroll bar shows.
  int width = area.right - GetSystemMetrics(SM_CXVSCROLL);
  // For example, a client width of 400 with a 17-pixel scroll bar gives 383, split into columns of
  // 191, 76 and 116.
  const int widths[3] = {width / 2, width / 5, width - width / 2 - width / 5};
  const int titles[3] = {kInstallerTextFeatures, kInstallerTextSize, kInstallerTextCurrent};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = widths[i];
    column.iSubItem = i;
    column.pszText = const_cast<char*>(texts::installerText(titles[i]));
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
}

// Inserts one entry per offered language row, with an empty text so that only the flag shows.
// lParam keeps the row index, because entry numbers shift when rows are excluded; onLanguageChange
// maps entries back through it.
void OptionsDialog::fillLanguages() {
  flagImages = createPictureList(kFlagPictures);  // image n is the flag of row n
  HWND box = GetDlgItem(window, IDC_OPTIONS_LANGUAGE);
  SendMessageA(box, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(flagImages));
  unsigned mask = model.excludedLanguageMask();
  int chosenEntry = -1, firstEntry = -1, entries = 0;
  for (int row = 0; row < static_cast<int>(kOfferedLanguageCount); ++row) {
    if (!languageOffered(mask, row)) continue;
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM | CBEIF_TEXT;
    item.iItem = -1;
    item.pszText = const_cast<char*>("");
    item.iImage = item.iSelectedImage = row;
    item.lParam = row;
    SendMessageA(box, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    if (firstEntry < 0) firstEntry = entries;
    if (static_cast<int>(kOfferedLanguages[row].code) == language) chosenEntry = entries;
    ++entries;
  }
  // A default language that the package does not offer gives way to the first offered
  // one; with none offered the default stays, unseen.
  if (chosenEntry < 0 && firstEntry >= 0) {
    chosenEntry = firstEntry;
    // Finds the same row that produced firstEntry, so the language matches the entry being
    // selected.
    for (int row = 0; row < static_cast<int>(kOfferedLanguageCount); ++row) {
      if (languageOffered(mask, row)) {
        language = kOfferedLanguages[row].code;
        break;
      }
    }
  }
  if (chosenEntry >= 0) SendMessageA(box, CB_SETCURSEL, chosenEntry, 0);
}

// The number of ancestors of a row; a broken parent chain stops the walk.
int OptionsDialog::depthOf(const FeatureRow* rows, int index) const {
  // The walk is bounded by count steps and by the index range, so a cycle or an out-of-range
  // parent still ends. For example, parents {-1, 0, 1} give row 2 a depth of 2, and a cycle 0→1→0
  // stops at count.
  int depth = 0;
  for (int parent = rows[index].parent; parent >= 0 && parent < count && depth < count;
       parent = rows[parent].parent)
    ++depth;
  return depth;
}

void OptionsDialog::fillFeatures() {
  markImages = createPictureList(kMarkPictures);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(markImages));

  // The rows are only needed while the list is filled and are freed at the end. If the allocation
  // fails, the list stays empty.
  FeatureRow* rows = static_cast<FeatureRow*>(calloc(count > 0 ? count : 1, sizeof(FeatureRow)));
  if (!rows) return;
  for (int i = 0; i < count; ++i) {
    model.featureRow(i, language, directory, rows[i]);
    // This forces a terminator, so the strcpy below copies at most kFeatureNameSize - 1 characters
    // after at most 63 blanks, which fits inside text.
    rows[i].name[kFeatureNameSize - 1] = '\0';
    marks[i] = rows[i].mark;
  }
  for (int i = 0; i < count; ++i) {
    char text[kFeatureNameSize + 64];
    int blanks = depthOf(rows, i) * kIndentPerLevel;
    if (blanks > 63) blanks = 63;
    memset(text, ' ', blanks);
    strcpy(text + blanks, rows[i].name);
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.pszText = text;
    item.iImage = markImage(marks[i]);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  free(rows);
}

// The row is found by a hit test on the click point. LVHT_ONITEM accepts clicks on the icon or the
// label only.
void OptionsDialog::onClick(const NMITEMACTIVATE& click) {
  LVHITTESTINFO hit = {};
  hit.pt = click.ptAction;
  int row = static_cast<int>(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (row < 0 || row >= count || !(hit.flags & LVHT_ONITEM)) return;
  if (marks[row] == FeatureMark::kFixed) return;
  // A click toggles between selected and not selected; fixed rows were turned away above. Only the
  // image is redrawn, and request(false) recomputes the sizes and disk space.
  marks[row] = marks[row] == FeatureMark::kSelected ? FeatureMark::kNotSelected : FeatureMark::kSelected;
  LVITEMA item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = markImage(marks[row]);
  SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  request(false);
}

void OptionsDialog::onLanguageChange() {
  HWND box = GetDlgItem(window, IDC_OPTIONS_LANGUAGE);
  int entry = static_cast<int>(SendMessageA(box, CB_GETCURSEL, 0, 0));
  if (entry < 0) return;
  COMBOBOXEXITEMA item = {};
  item.mask = CBEIF_LPARAM;
  item.iItem = entry;
  if (!SendMessageA(box, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return;
  // The stored row index is range-checked before kOfferedLanguages is indexed with it.
  if (item.lParam < 0 || item.lParam >= static_cast<LPARAM>(kOfferedLanguageCount)) return;
  language = kOfferedLanguages[item.lParam].code;
  request(true);
}

// This runs on every keystroke, each issuing a new request; results overtaken by a later request
// are dropped by onScanDone.
void OptionsDialog::onDirectoryChange() {
  GetDlgItemTextA(window, IDC_OPTIONS_DIRECTORY, directory, sizeof directory);
  request(true);
}

// The folder browser opens on the folder the edit names, when there is one.
int CALLBACK browseStarted(HWND browser, UINT message, LPARAM, LPARAM start) {
  // `start` is the directory buffer that onBrowse passed as lParam; with wParam TRUE,
  // BFFM_SETSELECTIONA takes it as a path.
  if (message == BFFM_INITIALIZED) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, start);
  return 0;
}

void OptionsDialog::onBrowse() {
  // CoUninitialize is called only when this call succeeded, which balances both S_OK and S_FALSE.
  HRESULT com = CoInitialize(nullptr);  // the browser needs COM on this thread
  BROWSEINFOA browse = {};
  char name[MAX_PATH] = {};
  browse.hwndOwner = window;
  browse.pszDisplayName = name;
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  browse.lpfn = browseStarted;
  browse.lParam = reinterpret_cast<LPARAM>(directory);
  LPITEMIDLIST folder = SHBrowseForFolderA(&browse);
  char path[MAX_PATH] = {};
  // A folder with no file system path, or a cancelled browser, leaves everything unchanged.
  BOOL ok = folder && SHGetPathFromIDListA(folder, path);
  if (folder) CoTaskMemFree(folder);
  if (SUCCEEDED(com)) CoUninitialize();
  if (!ok) return;
  uninstallAllowed = false;
  choice.browsedFolder = true;
  SetDlgItemTextA(window, IDC_OPTIONS_DIRECTORY, path);  // the change notice asks for the passes
}

// Does nothing while a pass is pending; the buttons are disabled then anyway.
void OptionsDialog::finish(bool uninstall) {
  if (pending()) return;
  if (!uninstall) {
    // A folder that an uninstall would sweep is refused before anything is installed;
    // the dialog stays for another one.
    char directory[MAX_PATH] = {};
    GetDlgItemTextA(window, IDC_OPTIONS_DIRECTORY, directory, sizeof directory);
    // refusedDirectory gives the message to show, or null for an accepted folder.
    if (const char* refusal = model.refusedDirectory(directory)) {
      char caption[128] = {};
      GetWindowTextA(window, caption, sizeof caption);
      MessageBoxA(window, refusal, caption, MB_OK | MB_ICONSTOP);
      return;
    }
  }
  stopScanner();
  choice.uninstallAll = uninstall;
  // Writes count flags into the caller's array. An uninstall clears every flag.
  for (int i = 0; i < count; ++i)
    choice.selected[i] = !uninstall && marks[i] != FeatureMark::kNotSelected;
  GetDlgItemTextA(window, IDC_OPTIONS_DIRECTORY, choice.directory, sizeof choice.directory);
  choice.language = language;
  EndDialog(window, IDOK);
}

// The scanner is stopped and the dialog ended only when the user confirms with Yes.
void OptionsDialog::onCancel() {
  char caption[128];
  GetWindowTextA(window, caption, sizeof caption);
  if (MessageBoxA(window, texts::installerText(kInstallerTextReallyCancel), caption,
                  MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  stopScanner();
  EndDialog(window, IDCANCEL);
}

void OptionsDialog::onScanDone() {
  // Results that a newer request has overtaken are not shown; its own pass follows.
  if (!scanner || pending()) return;
  readScanResults(*scanner, *this);
  setButtons(TRUE);
}

INT_PTR CALLBACK optionsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // DWLP_USER is zero until WM_INITDIALOG stores the object, so messages that arrive earlier are
  // turned away below.
  OptionsDialog* dialog = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<OptionsDialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    // Ending with -1 makes runOptionsDialog return -1 as well.
    if (!dialog->initialize(window)) EndDialog(window, -1);
    return FALSE;  // the focus is set
  }
  if (!dialog) return FALSE;
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: dialog->finish(false); return TRUE;
        case IDC_OPTIONS_UNINSTALL: dialog->finish(true); return TRUE;
        case IDCANCEL: dialog->onCancel(); return TRUE;
        case IDC_OPTIONS_BROWSE: dialog->onBrowse(); return TRUE;
        case IDC_OPTIONS_DIRECTORY:
          // SetDlgItemTextA in onBrowse also raises EN_CHANGE, which is how a browsed folder
          // reaches onDirectoryChange.
          if (HIWORD(wParam) == EN_CHANGE && !dialog->initializing) dialog->onDirectoryChange();
          return TRUE;
        case IDC_OPTIONS_LANGUAGE:
          if (HIWORD(wParam) == CBN_SELCHANGE && !dialog->initializing) dialog->onLanguageChange();
          return TRUE;
      }
      break;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == IDC_OPTIONS_FEATURES && header->code == NM_CLICK)
        dialog->onClick(*reinterpret_cast<const NMITEMACTIVATE*>(lParam));
      break;
    }
    case kScanDoneMessage:
      dialog->onScanDone();
      return TRUE;
    // The returned brush paints the dialog's own background.
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(dialog->brush);
    case WM_CTLCOLORSTATIC:
      // Labels only: a disabled edit asks the same, and keeps its own colours.
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_OPTIONS_DIRECTORY) break;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<INT_PTR>(dialog->brush);
    case WM_DESTROY:
      dialog->stopScanner();  // closed by other means than our buttons
      break;
  }
  return FALSE;
}

// The dialog template in the installer's text language, so that the labels of the
// resource and the texts of the string table agree.
const DLGTEMPLATE* findTemplate(HINSTANCE instance) {
  // A French text language takes the French resource; any other language takes US English.
  WORD language = MAKELANGID(texts::language() == texts::kFrench ? LANG_FRENCH : LANG_ENGLISH,
                             texts::language() == texts::kFrench ? SUBLANG_FRENCH : SUBLANG_ENGLISH_US);
  HRSRC found = FindResourceExA(instance, MAKEINTRESOURCEA(5) /* RT_DIALOG */, MAKEINTRESOURCEA(IDD_OPTIONS), language);
  // Falls back to FindResourceA's own choice of language when the exact one is not in the image.
  if (!found) found = FindResourceA(instance, MAKEINTRESOURCEA(IDD_OPTIONS), MAKEINTRESOURCEA(5));
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

}  // namespace

INT_PTR runOptionsDialog(HINSTANCE instance, HWND owner, OptionsModel& model, OptionsChoice& choice,
                         DWORD scannerStopWaitMs) {
  // Registers the list view and ComboBoxEx classes that the template's controls need before the
  // template is created.
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&controls);
  const DLGTEMPLATE* dialogTemplate = findTemplate(instance);
  if (!dialogTemplate) return -1;
  // These flags are reset so the choice describes only this run; finish sets the rest.
  choice.uninstallAll = false;
  choice.browsedFolder = false;
  OptionsDialog dialog(model, choice, scannerStopWaitMs);
  INT_PTR result = DialogBoxIndirectParamA(instance, dialogTemplate, owner, optionsDialogProc,
                                           reinterpret_cast<LPARAM>(&dialog));
  // Stops the scanner whichever way the dialog ended, then frees what initialize created; free
  // ignores null arrays.
  dialog.stopScanner();
  if (dialog.markImages) ImageList_Destroy(dialog.markImages);
  if (dialog.flagImages) ImageList_Destroy(dialog.flagImages);
  if (dialog.brush) DeleteObject(dialog.brush);
  free(dialog.marks);
  free(dialog.selected);
  return result;
}

}  // namespace installer
