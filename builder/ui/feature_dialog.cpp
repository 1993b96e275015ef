/*
 * Runs the modal dialog that adds or edits a Feature. It fills the controls from a
 * FeatureDialogData and offers top-level feature rows as parents. It keeps OK and the by-default
 * box enabled to match the name and the always box. Controls are written back into the data only
 * when OK is accepted. The procedure reaches its state object through the window's user data, set
 * on WM_INITDIALOG.
 */
#include "feature_dialog.h"

#include "resource.h"
#include "ui_text.h"

namespace builder {

namespace {

struct FeatureDialog {
  FeatureDialogData& data;
  const std::vector<FeatureListEntry>& rows;
  HWND dialog = nullptr;

  void start() {
    setControlText(dialog, IDC_FEATURE_NAME, data.name);
    setChecked(dialog, IDC_FEATURE_ALWAYS, data.always);
    setChecked(dialog, IDC_FEATURE_BY_DEFAULT, data.byDefault);
    setChecked(dialog, IDC_FEATURE_REBOOT_INSTALL, data.rebootIfInstalled);
    setChecked(dialog, IDC_FEATURE_REBOOT_UNINSTALL, data.rebootIfUninstalled);

    // Only top-level Features can be parents; each entry carries its row.
    HWND parents = GetDlgItem(dialog, IDC_FEATURE_PARENT);
    // Each entry's item data holds its feature row, -1 for no parent. The choice is therefore read
    // back by data, not by its position in the list.
    addParent(parents, uiText(kTextNoParent), -1);
    for (size_t row = 0; row < rows.size(); ++row)
      if (rows[row].parentRow == -1) addParent(parents, rows[row].text, static_cast<int>(row));
    const int count = static_cast<int>(SendMessageA(parents, CB_GETCOUNT, 0, 0));
    // Selects the entry whose row equals the current parent. With no match nothing is selected,
    // and confirm then reads -1.
    for (int entry = 0; entry < count; ++entry)
      if (static_cast<int>(SendMessageA(parents, CB_GETITEMDATA, entry, 0)) == data.parentRow)
        SendMessageA(parents, CB_SETCURSEL, entry, 0);

    // The parent can be chosen only for a new Feature. OK starts enabled only when editing a named
    // one, and typing a name enables it later.
    enableControl(dialog, IDC_FEATURE_PARENT, data.isNew);
    enableControl(dialog, IDOK, !data.isNew && !data.name.empty());
    enableControl(dialog, IDC_FEATURE_BY_DEFAULT, !data.always);
  }

  static void addParent(HWND parents, const std::string& text, int row) {
    const LRESULT entry = SendMessageA(parents, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (entry >= 0) SendMessageA(parents, CB_SETITEMDATA, entry, static_cast<LPARAM>(row));
  }

  void confirm() {
    HWND parents = GetDlgItem(dialog, IDC_FEATURE_PARENT);
    const LRESULT selected = SendMessageA(parents, CB_GETCURSEL, 0, 0);
    // No selection counts as a top-level Feature.
    data.parentRow = selected == CB_ERR ? -1 : static_cast<int>(SendMessageA(parents, CB_GETITEMDATA, selected, 0));
    data.name = controlText(dialog, IDC_FEATURE_NAME);
    data.always = isChecked(dialog, IDC_FEATURE_ALWAYS);
    data.byDefault = isChecked(dialog, IDC_FEATURE_BY_DEFAULT);
    data.rebootIfInstalled = isChecked(dialog, IDC_FEATURE_REBOOT_INSTALL);
    data.rebootIfUninstalled = isChecked(dialog, IDC_FEATURE_REBOOT_UNINSTALL);
    EndDialog(dialog, IDOK);
  }

  static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      auto* self = reinterpret_cast<FeatureDialog*>(lParam);
      self->dialog = dialog;
      self->start();
      return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer and return FALSE for default
    // handling.
    auto* self = reinterpret_cast<FeatureDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self || message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
      case IDC_FEATURE_NAME:
        if (HIWORD(wParam) == EN_CHANGE) enableControl(dialog, IDOK, !controlText(dialog, IDC_FEATURE_NAME).empty());
        return TRUE;
      case IDC_FEATURE_ALWAYS:
        enableControl(dialog, IDC_FEATURE_BY_DEFAULT, !isChecked(dialog, IDC_FEATURE_ALWAYS));
        return TRUE;
      case IDOK:
        // The Enter key reaches here even while OK is disabled.
        if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) self->confirm();
        return TRUE;
      case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
  }
};

}  // namespace

bool runFeatureDialog(HWND owner, FeatureDialogData& data, const std::vector<FeatureListEntry>& rows) {
  // The state lives on this stack frame for the whole modal call. Only confirm writes the data, so
  // Cancel leaves it as it was.
  FeatureDialog dialog{data, rows, nullptr};
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_FEATURE), owner, FeatureDialog::procedure,
                         reinterpret_cast<LPARAM>(&dialog)) == IDOK;
}

}  // namespace builder
