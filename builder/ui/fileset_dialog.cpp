/*
 * Edits one FileSet in a modal dialog. The caller's fields fill the controls, and every change
 * reruns one state rule that enables, clears and checks controls and decides whether OK is
 * enabled. Only OK copies the controls back. The FileSetDialog value lives on the caller's stack
 * for the dialog's whole life and reaches the procedure through the WM_INITDIALOG parameter and
 * DWLP_USER. Language choices are kept in a working vector toggled by clicks, and the Feature
 * choice is the list selection last seen by the state rule, so Cancel leaves the caller's fields
 * and Feature row as they were.
 */
#include "fileset_dialog.h"

#include <commctrl.h>

#include "resource.h"
#include "ui_text.h"

namespace builder {

namespace {

// The OS boxes in the order of the mask's bits.
const int kOsBoxes[] = {IDC_FS_OS_ANY, IDC_FS_OS_9X,   IDC_FS_OS_NT, IDC_FS_OS_95,
                        IDC_FS_OS_98,  IDC_FS_OS_ME,   IDC_FS_OS_NT4, IDC_FS_OS_2000,
                        IDC_FS_OS_XP,  IDC_FS_OS_2003};

// True when '*' or '?' appears anywhere in the text. The state rule passes only the part from the
// last backslash on, so a wildcard in a folder name does not count.
bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// Binds the caller's fields and Feature row by reference; they are written only in confirm.
struct FileSetDialog {
  FileSetFields& fields;
  int& featureRow;
  bool isNew;
  const std::vector<FeatureListEntry>& rows;
  const LanguageTable& languages;
  HWND dialog = nullptr;
  // Created in start and destroyed by the procedure on WM_DESTROY.
  HIMAGELIST images = nullptr;
  std::vector<bool> chosen;  // the language flags
  int selectedFeature = -1;  // the selected row of the Feature list, as the state rule last saw it

  HWND item(int id) const { return GetDlgItem(dialog, id); }

  void start() {
    setControlText(dialog, IDC_FS_PATH, fields.path);
    setControlText(dialog, IDC_FS_DESTINATION, fields.destination);
    setChecked(dialog, IDC_FS_RECURSIVE, fields.recursive);
    setChecked(dialog, IDC_FS_DELRES, fields.deleteUnusedResources);
    setControlText(dialog, IDC_FS_TITLE, fields.shortcutTitle);
    setChecked(dialog, IDC_FS_DESKTOP, fields.shortcutDesktop);
    setChecked(dialog, IDC_FS_MENU, fields.shortcutMenu);
    setControlText(dialog, IDC_FS_MENU_DIR1, fields.shortcutDir1);
    setControlText(dialog, IDC_FS_MENU_DIR2, fields.shortcutDir2);
    setChecked(dialog, IDC_FS_LAUNCH, fields.launch);
    setControlText(dialog, IDC_FS_ARGUMENT, fields.argument);
    setChecked(dialog, IDC_FS_LAUNCH_UNINST, fields.launchAtUninstall);
    setControlText(dialog, IDC_FS_ARGUMENT_UNINST, fields.argumentAtUninstall);
    // Bit n of the mask drives kOsBoxes[n]: a mask of 5 checks the Any box (bit 0) and the NT box
    // (bit 2).
    for (int bit = 0; bit < 10; ++bit) setChecked(dialog, kOsBoxes[bit], (fields.osMask >> bit) & 1);

    // Languages, with the same pictures as the main window's list.
    HWND list = item(IDC_FS_LANGUAGES);
    // Kept in images so the procedure can destroy it when the dialog goes away.
    images = makeLanguageImages();
    ListView_SetImageList(list, images, LVSIL_SMALL);
    chosen.assign(static_cast<size_t>(languages.size()), false);
    for (int row = 0; row < languages.size(); ++row) {
      // Flags missing from a shorter fields.languages count as not chosen, so the working vector
      // has one entry per table row.
      chosen[row] = row < static_cast<int>(fields.languages.size()) && fields.languages[row];
      insertListRow(list, row, languages.row(row).name, chosen[row] ? kChosenImage : kNotChosenImage);
    }
    setListColumn(list, uiCount(kTextLanguagesCount, static_cast<unsigned>(languages.size())));

    HWND features = item(IDC_FS_FEATURES);
    ListView_SetExtendedListViewStyle(features, LVS_EX_FULLROWSELECT);
    for (size_t row = 0; row < rows.size(); ++row) insertListRow(features, static_cast<int>(row), rows[row].text, -1);
    setListColumn(features, uiCount(kTextFeaturesCount, static_cast<unsigned>(rows.size())));
    // A row of -1 or one past the list selects nothing, which leaves OK disabled until the user
    // picks a Feature.
    if (featureRow >= 0 && featureRow < static_cast<int>(rows.size())) {
      ListView_SetItemState(features, featureRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      ListView_EnsureVisible(features, featureRow, FALSE);
    }

    setChecked(dialog, IDC_FS_GROUP, fields.group);
    // The Feature of an existing FileSet is shown but cannot be changed.
    enableControl(dialog, IDC_FS_FEATURES, isNew);
    // Run once so the enabling matches the loaded values before the dialog appears.
    applyStateRule();
  }

  // Enables and fills the controls after every change, and guards OK.
  void applyStateRule() {
    // Truncated to MAX_PATH - 1 characters just as confirm stores it, so the rule judges the same
    // text that is saved.
    const std::string path = controlText(dialog, IDC_FS_PATH).substr(0, MAX_PATH - 1);
    const size_t slash = path.rfind('\\');
    // Without a backslash the path is not a full path. OK is disabled and the rest of the rule is
    // skipped, so the other controls keep their last state and selectedFeature is not refreshed.
    if (slash == std::string::npos) {
      enableControl(dialog, IDOK, false);
      return;
    }
    // Gives -1 when no Feature row is selected.
    selectedFeature = ListView_GetNextItem(item(IDC_FS_FEATURES), -1, LVNI_SELECTED);
    const bool group = isChecked(dialog, IDC_FS_GROUP);
    const bool titled = !controlText(dialog, IDC_FS_TITLE).empty();
    // A group takes no shortcut or launch. Those controls are disabled and the launch boxes and
    // arguments are cleared so confirm stores none; the title and shortcut boxes keep their text
    // and checks.
    if (group) {
      enableControl(dialog, IDC_FS_RECURSIVE, true);
      for (int id : {IDC_FS_TITLE, IDC_FS_DESKTOP, IDC_FS_MENU, IDC_FS_MENU_DIR1, IDC_FS_MENU_DIR2, IDC_FS_ARGUMENT,
                     IDC_FS_ARGUMENT_UNINST, IDC_FS_LAUNCH, IDC_FS_LAUNCH_UNINST})
        enableControl(dialog, id, false);
      setControlText(dialog, IDC_FS_ARGUMENT, "");
      setControlText(dialog, IDC_FS_ARGUMENT_UNINST, "");
      setChecked(dialog, IDC_FS_LAUNCH, false);
      setChecked(dialog, IDC_FS_LAUNCH_UNINST, false);
    } else {
      // For a single file, each argument is editable only while its launch box is checked, and
      // Recursive is disabled.
      enableControl(dialog, IDC_FS_ARGUMENT, isChecked(dialog, IDC_FS_LAUNCH));
      enableControl(dialog, IDC_FS_ARGUMENT_UNINST, isChecked(dialog, IDC_FS_LAUNCH_UNINST));
      enableControl(dialog, IDC_FS_LAUNCH, true);
      enableControl(dialog, IDC_FS_LAUNCH_UNINST, true);
      enableControl(dialog, IDC_FS_RECURSIVE, false);
      enableControl(dialog, IDC_FS_TITLE, true);
      // Desktop and menu shortcuts need a title, and the two menu folders also need the menu box.
      enableControl(dialog, IDC_FS_DESKTOP, titled);
      enableControl(dialog, IDC_FS_MENU, titled);
      const bool folders = titled && isChecked(dialog, IDC_FS_MENU);
      enableControl(dialog, IDC_FS_MENU_DIR1, folders);
      enableControl(dialog, IDC_FS_MENU_DIR2, folders);
    }
    // OK needs a Feature, plus a wildcard in the file part exactly when the group box is checked.
    // With a Feature chosen, C:\app\*.dll enables OK for a group and disables it for a single
    // file, while C:\app\setup.exe does the opposite.
    enableControl(dialog, IDOK, selectedFeature >= 0 && hasWildcard(path.substr(slash)) == group);

    // Any locks all nine specific boxes as checked. Unchecking Any later re-enables them but
    // leaves them checked.
    if (isChecked(dialog, IDC_FS_OS_ANY)) {
      for (int bit = 1; bit < 10; ++bit) {
        enableControl(dialog, kOsBoxes[bit], false);
        setChecked(dialog, kOsBoxes[bit], true);
      }
      return;
    }
    enableControl(dialog, IDC_FS_OS_9X, true);
    enableControl(dialog, IDC_FS_OS_NT, true);
    // Each family box checks and locks its own versions in the same way, independently of the
    // other family.
    const bool any9x = isChecked(dialog, IDC_FS_OS_9X), anyNt = isChecked(dialog, IDC_FS_OS_NT);
    for (int id : {IDC_FS_OS_95, IDC_FS_OS_98, IDC_FS_OS_ME}) {
      enableControl(dialog, id, !any9x);
      if (any9x) setChecked(dialog, id, true);
    }
    for (int id : {IDC_FS_OS_NT4, IDC_FS_OS_2000, IDC_FS_OS_XP, IDC_FS_OS_2003}) {
      enableControl(dialog, id, !anyNt);
      if (anyNt) setChecked(dialog, id, true);
    }
  }

  // Hit-tests the cursor position at the moment the click is processed. Clicks off a row, or on a
  // row past the language table, change nothing.
  void clickLanguage() {
    HWND list = item(IDC_FS_LANGUAGES);
    LVHITTESTINFO hit = {};
    GetCursorPos(&hit.pt);
    ScreenToClient(list, &hit.pt);
    const int row = ListView_HitTest(list, &hit);
    if (row < 0 || !(hit.flags & LVHT_ONITEM) || row >= static_cast<int>(chosen.size())) return;
    chosen[row] = !chosen[row];
    setListRowImage(list, row, chosen[row] ? kChosenImage : kNotChosenImage);
    // Removes the selection highlight so that the picture alone shows the flag.
    ListView_SetItemState(list, row, 0, LVIS_SELECTED);
  }

  void browse() {
    std::string path;
    // A cancelled file box leaves the path unchanged.
    if (!askFileName(dialog, false, kTextSelectFile, kTextAllFilesFilter, "*.*", &path)) return;
    setControlText(dialog, IDC_FS_PATH, path);
    applyStateRule();
  }

  // Reached only while OK is enabled, so the path has a backslash and selectedFeature is a real
  // row.
  void confirm() {
    fields.path = controlText(dialog, IDC_FS_PATH).substr(0, MAX_PATH - 1);
    // Takes the row the state rule last read from the list.
    featureRow = selectedFeature;
    fields.group = isChecked(dialog, IDC_FS_GROUP);
    fields.recursive = isChecked(dialog, IDC_FS_RECURSIVE);
    fields.destination = controlText(dialog, IDC_FS_DESTINATION);
    fields.deleteUnusedResources = isChecked(dialog, IDC_FS_DELRES);
    fields.languages = chosen;
    // Rebuilt from the boxes; with Any checked all ten boxes are checked, giving 0x3FF.
    fields.osMask = 0;
    for (int bit = 0; bit < 10; ++bit)
      if (isChecked(dialog, kOsBoxes[bit])) fields.osMask |= 1u << bit;
    fields.shortcutTitle = controlText(dialog, IDC_FS_TITLE);
    fields.shortcutDesktop = isChecked(dialog, IDC_FS_DESKTOP);
    fields.shortcutMenu = isChecked(dialog, IDC_FS_MENU);
    fields.shortcutDir1 = controlText(dialog, IDC_FS_MENU_DIR1);
    fields.shortcutDir2 = controlText(dialog, IDC_FS_MENU_DIR2);
    fields.launch = isChecked(dialog, IDC_FS_LAUNCH);
    fields.argument = controlText(dialog, IDC_FS_ARGUMENT);
    fields.launchAtUninstall = isChecked(dialog, IDC_FS_LAUNCH_UNINST);
    fields.argumentAtUninstall = controlText(dialog, IDC_FS_ARGUMENT_UNINST);
    EndDialog(dialog, IDOK);
  }

  INT_PTR command(int id, int code) {
    switch (id) {
      case IDC_FS_PATH:
      case IDC_FS_TITLE:
        if (code == EN_CHANGE) applyStateRule();
        return TRUE;
      case IDC_FS_GROUP:
        // The kind of an existing FileSet cannot change: the box only moves for a new one.
        if (isNew) setChecked(dialog, IDC_FS_GROUP, !isChecked(dialog, IDC_FS_GROUP));
        // The rule still runs so the shortcut and launch controls follow the box.
        applyStateRule();
        return TRUE;
      case IDC_FS_DESKTOP: case IDC_FS_MENU: case IDC_FS_LAUNCH: case IDC_FS_LAUNCH_UNINST:
      case IDC_FS_OS_ANY: case IDC_FS_OS_9X: case IDC_FS_OS_95: case IDC_FS_OS_98: case IDC_FS_OS_ME:
      case IDC_FS_OS_NT: case IDC_FS_OS_NT4: case IDC_FS_OS_2000: case IDC_FS_OS_XP: case IDC_FS_OS_2003:
        applyStateRule();
        return TRUE;
      case IDC_FS_BROWSE:
        browse();
        return TRUE;
      case IDOK:
        // IDOK commands are ignored unless the state rule has enabled the OK button.
        if (IsWindowEnabled(item(IDOK))) confirm();
        return TRUE;
      case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
  }

  INT_PTR notify(const NMHDR& header) {
    if (header.idFrom == IDC_FS_LANGUAGES && header.code == NM_CLICK) clickLanguage();
    // Selection changes rerun the rule, which refreshes selectedFeature and the OK button.
    if (header.idFrom == IDC_FS_FEATURES && header.code == LVN_ITEMCHANGED) applyStateRule();
    return TRUE;
  }

  // The lParam of WM_INITDIALOG is the FileSetDialog passed by runFileSetDialog. Messages that
  // arrive before it find no pointer and get default handling.
  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      auto* self = reinterpret_cast<FileSetDialog*>(lParam);
      self->dialog = dialog;
      self->start();
      return TRUE;
    }
    auto* self = reinterpret_cast<FileSetDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self) return FALSE;
    if (message == WM_COMMAND) return self->command(LOWORD(wParam), HIWORD(wParam));
    if (message == WM_NOTIFY) return self->notify(*reinterpret_cast<NMHDR*>(lParam));
    // Releases the language pictures made in start.
    if (message == WM_DESTROY && self->images) {
      ImageList_Destroy(self->images);
      self->images = nullptr;
    }
    return FALSE;
  }
};

}  // namespace

// The dialog state lives on this stack frame until DialogBoxParamA returns. The result is true
// only when confirm ended the dialog with IDOK.
bool runFileSetDialog(HWND owner, FileSetFields& fields, int& featureRow, bool isNew,
                      const std::vector<FeatureListEntry>& rows, const LanguageTable& languages) {
  FileSetDialog dialog{fields, featureRow, isNew, rows, languages, nullptr, nullptr, {}, -1};
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FILESET), owner, FileSetDialog::procedure,
                         reinterpret_cast<LPARAM>(&dialog)) == IDOK;
}

}  // namespace builder
