// The main dialog's three lists (languages, Features, FileSets), their context menus
// and the Feature and FileSet commands, each an operation of the Project model.
#include "builder/project/tree.h"
#include "feature_dialog.h"
#include "fileset_dialog.h"
#include "main_window.h"
#include "resource.h"
#include "ui_text.h"

namespace builder {

namespace {

// Reads back a row's image index. The language list keeps each language's chosen state only in
// this image, so clickLanguage toggles by comparing it with kChosenImage.
int rowImage(HWND list, int row) {
  LVITEMA entry = {};
  entry.mask = LVIF_IMAGE;
  entry.iItem = row;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
  return entry.iImage;
}

}  // namespace

// Each language gets one row in table order, and every row starts unchosen (image 1); the column
// title shows the count.
void BuilderWindow::buildLanguageRows() {
  HWND list = item(IDC_LANGUAGES);
  const LanguageTable& languages = project_.languages();
  for (int row = 0; row < languages.size(); ++row) insertListRow(list, row, languages.row(row).name, kNotChosenImage);
  setListColumn(list, uiCount(kTextLanguagesCount, static_cast<unsigned>(languages.size())));
}

void BuilderWindow::fillFeatureList() {
  HWND list = item(IDC_FEATURES);
  // filling_ stays raised while rows are deleted, reinserted and reselected, so code that reads it
  // can tell these programmatic changes from the user's.
  filling_ = true;
  ListView_DeleteAllItems(list);
  const std::vector<FeatureListEntry>& rows = project_.featureRows();
  const std::vector<bool>& selected = project_.featureSelection();
  for (size_t row = 0; row < rows.size(); ++row) {
    insertListRow(list, static_cast<int>(row), rows[row].text);
    // The stored selection may be shorter than the rows; rows past its end stay unselected.
    if (row < selected.size() && selected[row]) ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
  }
  setListColumn(list, uiCount(kTextFeaturesCount, static_cast<unsigned>(rows.size())));
  filling_ = false;
}

void BuilderWindow::fillFileList() {
  // With no project open nothing is read or rebuilt, and the busy state is not touched.
  if (!project_.isOpen()) return;
  setBusy(true);
  HWND features = item(IDC_FEATURES);
  // The Features list's selection is copied into the project before listFileSets, because the
  // FileSet rows are computed from that selection.
  std::vector<bool> selected(static_cast<size_t>(ListView_GetItemCount(features)), false);
  for (size_t row = 0; row < selected.size(); ++row)
    selected[row] = (ListView_GetItemState(features, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  project_.setFeatureSelection(selected);
  project_.listFileSets();

  HWND list = item(IDC_FILES);
  ListView_DeleteAllItems(list);
  const std::vector<FileListEntry>& rows = project_.fileRows();
  for (size_t row = 0; row < rows.size(); ++row) insertListRow(list, static_cast<int>(row), rows[row].text);
  setListColumn(list, uiCount(kTextFilesCount, static_cast<unsigned>(rows.size())));
  refresh();
  setBusy(false);
}

void BuilderWindow::clearLists() {
  ListView_DeleteAllItems(item(IDC_FEATURES));
  ListView_DeleteAllItems(item(IDC_FILES));
  setListColumn(item(IDC_FEATURES), uiCount(kTextFeaturesCount, 0));
  setListColumn(item(IDC_FILES), uiCount(kTextFilesCount, 0));
}

int BuilderWindow::rowUnderCursor(HWND list) const {
  LVHITTESTINFO hit = {};
  GetCursorPos(&hit.pt);
  ScreenToClient(list, &hit.pt);
  int row = ListView_HitTest(list, &hit);
  // A hit on blank space or beside the items gives -1 even when the index is valid, since only
  // LVHT_ONITEM counts.
  return (row >= 0 && (hit.flags & LVHT_ONITEM)) ? row : -1;
}

void BuilderWindow::clickLanguage() {
  HWND list = item(IDC_LANGUAGES);
  const int row = rowUnderCursor(list);
  if (row < 0) return;
  // The click's own highlight is removed, so the row's image is the only mark of the choice.
  ListView_SetItemState(list, row, 0, LVIS_SELECTED);
  // A row that shows kChosenImage (0) becomes unchosen and any other row becomes chosen; the file
  // list is then rebuilt with the new language filter.
  const bool choose = rowImage(list, row) != kChosenImage;
  project_.setLanguageFilter(row, choose);
  setListRowImage(list, row, choose ? kChosenImage : kNotChosenImage);
  fillFileList();
}

void BuilderWindow::contextMenu(HWND list, int popup) {
  const int row = rowUnderCursor(list);
  // A right click off the rows keeps the contextRow_ remembered before, but for popups other than
  // 2 Delete and Properties are then grayed.
  if (row >= 0) contextRow_ = row;
  HMENU menus = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_CONTEXT_MENUS));
  HMENU menu = GetSubMenu(menus, popup);
  if (popup != 2) {
    const UINT state = MF_BYPOSITION | (row >= 0 ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, 1, state);  // Delete
    EnableMenuItem(menu, 2, state);  // Properties
  }
  POINT cursor;
  GetCursorPos(&cursor);
  // The chosen command goes as WM_COMMAND to dialog_, and the whole menu resource is destroyed
  // once the menu closes.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, dialog_, nullptr);
  DestroyMenu(menus);
}

// Both lists are refilled, because adding, deleting or moving a Feature can shift the feature rows
// that the file rows and the selection refer to.
void BuilderWindow::afterStructuralEdit() {
  fillFeatureList();
  fillFileList();
}

void BuilderWindow::newFeature() {
  if (!project_.isOpen() || project_.isBuilding()) return;
  FeatureDialogData data;
  if (!runFeatureDialog(dialog_, data, project_.featureRows())) return;
  project_.addFeature(data.parentRow, data.name, data.always, data.byDefault);
  project_.setModified();
  afterStructuralEdit();
}

void BuilderWindow::featureProperties(int row) {
  const std::vector<FeatureListEntry>& rows = project_.featureRows();
  if (!project_.isOpen() || project_.isBuilding() || row < 0 || row >= static_cast<int>(rows.size())) return;
  const XmlNode* feature = rows[row].feature;
  FeatureDialogData data;
  data.isNew = false;
  data.name = attributeOr(feature, "name");
  data.parentRow = rows[row].parentRow;
  // Bit 0 of flags gives always, and byDefault is set when either low bit is set: flags 1 checks
  // both boxes, 2 only byDefault, 0 neither.
  const unsigned flags = attributeNumber(feature, "flags");
  data.always = (flags & 1) != 0;
  data.byDefault = (flags & 3) != 0;
  data.rebootIfInstalled = attributeIsOne(feature, "rebootifinstalled");
  data.rebootIfUninstalled = attributeIsOne(feature, "rebootifuninstalled");
  if (!runFeatureDialog(dialog_, data, rows)) return;
  project_.editFeature(row, data.name, data.always, data.byDefault, data.rebootIfInstalled,
                       data.rebootIfUninstalled);
  // Only this row's text is rewritten, read again from featureRows() after editFeature, so the
  // list and its selection are not rebuilt.
  LVITEMA entry = {};
  entry.iSubItem = 0;
  entry.pszText = const_cast<char*>(project_.featureRows()[row].text.c_str());
  SendMessageA(item(IDC_FEATURES), LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&entry));
  refresh();
}

void BuilderWindow::deleteFeature(int row) {
  if (!project_.isOpen() || project_.isBuilding() || row < 0 || row >= static_cast<int>(project_.featureRows().size()))
    return;
  if (uiMessage(dialog_, uiText(kTextReallyDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  project_.setModified();
  project_.deleteFeature(row);
  afterStructuralEdit();
}

void BuilderWindow::moveFeature(bool up) {
  // This is the selection stored by the last fillFileList; when several rows are selected, the
  // last one is moved.
  const std::vector<bool>& selected = project_.featureSelection();
  int row = -1;
  for (size_t each = 0; each < selected.size(); ++each)
    if (selected[each]) row = static_cast<int>(each);
  // A negative result from the project means no move took place, and the lists are left as they
  // are.
  if (row < 0 || project_.moveFeature(row, up) < 0) return;
  fillFeatureList();
  fillFileList();
}

void BuilderWindow::newFileSet() {
  if (!project_.isOpen() || project_.isBuilding()) return;
  FileSetFields fields;
  // Stays -1 until the dialog picks the Feature that the new FileSet belongs to.
  int featureRow = -1;
  if (!runFileSetDialog(dialog_, fields, featureRow, true, project_.featureRows(), project_.languages())) return;
  project_.addFileSet(featureRow, fields);
  project_.setModified();
  // Only the file list is refilled, because a FileSet edit leaves the feature rows unchanged.
  fillFileList();
}

void BuilderWindow::fileSetProperties(int row) {
  if (!project_.isOpen() || project_.isBuilding() || row < 0 || row >= static_cast<int>(project_.fileRows().size()))
    return;
  FileSetFields fields = project_.readFileSet(row);
  // The dialog opens on the FileSet's current Feature and may change it.
  int featureRow = project_.fileRows()[row].featureRow;
  if (!runFileSetDialog(dialog_, fields, featureRow, false, project_.featureRows(), project_.languages())) return;
  project_.editFileSet(row, fields);
  project_.setModified();
  fillFileList();
}

void BuilderWindow::deleteFileSet(int row) {
  if (!project_.isOpen() || project_.isBuilding() || row < 0 || row >= static_cast<int>(project_.fileRows().size()))
    return;
  if (uiMessage(dialog_, uiText(kTextReallyDelete), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  project_.setModified();
  project_.deleteFileSet(row);
  fillFileList();
}

void BuilderWindow::toggleLanguageDisabled(int row) {
  HWND list = item(IDC_LANGUAGES);
  if (row < 0 || row >= ListView_GetItemCount(list)) return;
  // Only the row's cut state flips, as a display mark; the project is not told.
  const bool cut = (ListView_GetItemState(list, row, LVIS_CUT) & LVIS_CUT) != 0;
  ListView_SetItemState(list, row, cut ? 0 : LVIS_CUT, LVIS_CUT);
}

}  // namespace builder
