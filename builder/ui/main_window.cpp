/*
 * Drives the builder's main dialog. A static procedure recovers the BuilderWindow from DWLP_USER
 * and passes each message to handle, which routes commands and notifications to the members
 * declared in the header. Tab pages are sets of controls shown or hidden together, and resizing
 * moves a fixed list of controls by distances to the client's right and bottom edges recorded once
 * at start. refresh ties enabling to the Project's open and building states. showSettings and
 * readSettings copy GeneralSettings to and from the controls, with filling_ set while the window
 * itself writes so those writes do not mark the project modified.
 */
#include "main_window.h"

#include <richedit.h>

#include "archive/zip/zip_command.h"
#include "arrow_button.h"
#include "resource.h"
#include "ui_text.h"

namespace builder {

namespace {

// Holds the controls of each tab page, in the order of the tabs. showPage shows one array and
// hides the other two, and controls listed in none stay visible.
const int kPage0[] = {IDC_PRODUCT_NAME, IDC_PRODUCT_NAME_LABEL, IDC_VERSION, IDC_VERSION_LABEL,
                      IDC_INSTALL_PATH, IDC_INSTALL_PATH_LABEL, IDC_PROGRAM_FILES_HINT, IDC_COMPANY,
                      IDC_COMPANY_LABEL};
const int kPage1[] = {IDC_LANGUAGES, IDC_FEATURES, IDC_FILES, IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_LANGUAGES_HINT};
const int kPage2[] = {IDC_SETUP_FILE, IDC_SETUP_FILE_LABEL, IDC_WEB_FILES, IDC_WEB_FILES_LABEL,
                      IDC_WEB_SITE, IDC_WEB_SITE_LABEL, IDC_WEB_PATH, IDC_WEB_PATH_LABEL, IDC_BUILD,
                      IDC_STOP, IDC_MESSAGES, IDC_MESSAGES_LABEL, IDC_BUILD_BOTH, IDC_BUILD_EXE,
                      IDC_BUILD_WEB};

// Pairs a control with its anchor mode, using the bits described on Anchor.
struct AnchorRow {
  int id;
  int mode;
};
// The tab control and message box widen, the language and feature lists grow taller, and the file
// list grows both ways. The arrow buttons and the hint follow the bottom edge.
const AnchorRow kAnchorRows[] = {{IDC_TABS, 1},    {IDC_LANGUAGES, 2}, {IDC_FEATURES, 2},
                                 {IDC_MOVE_UP, 8}, {IDC_MOVE_DOWN, 8}, {IDC_FILES, 3},
                                 {IDC_MESSAGES, 1}, {IDC_LANGUAGES_HINT, 8}};

// Every control that edits the project: disabled while none is open or a build runs.
const int kEditingControls[] = {IDC_LANGUAGES, IDC_FEATURES,  IDC_FILES,     IDC_PRODUCT_NAME,
                                IDC_COMPANY,   IDC_VERSION,   IDC_INSTALL_PATH, IDC_SETUP_FILE,
                                IDC_WEB_FILES, IDC_WEB_SITE,  IDC_WEB_PATH,  IDC_BUILD,
                                IDC_MESSAGES,  IDC_BUILD_BOTH, IDC_BUILD_EXE, IDC_BUILD_WEB,
                                IDC_MOVE_UP,   IDC_MOVE_DOWN};

// Edits whose changes mark the project modified (the company name does not).
const int kModifyingEdits[] = {IDC_PRODUCT_NAME, IDC_VERSION,  IDC_INSTALL_PATH, IDC_SETUP_FILE,
                               IDC_WEB_FILES,    IDC_WEB_SITE, IDC_WEB_PATH};

// Linear search of a fixed id array; the size n comes from the array type.
template <size_t n>
bool contains(const int (&ids)[n], int id) {
  for (int each : ids)
    if (each == id) return true;
  return false;
}

}  // namespace

// Loads both sizes of the application icon. A failed load leaves a null handle, which the
// destructor skips.
BuilderWindow::BuilderWindow() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  icon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APPLICATION_ICON), IMAGE_ICON, 32, 32, 0));
  smallIcon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APPLICATION_ICON), IMAGE_ICON, 16, 16, 0));
}

BuilderWindow::~BuilderWindow() {
  if (icon_) DestroyIcon(icon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

// Passes this as the init parameter and blocks until the dialog ends.
void BuilderWindow::run(HINSTANCE instance) {
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BUILDER), nullptr, dialogProc, reinterpret_cast<LPARAM>(this));
}

// Stores the pointer before forwarding, so handle sees WM_INITDIALOG itself. Messages that arrive
// before it get FALSE.
INT_PTR CALLBACK BuilderWindow::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    reinterpret_cast<BuilderWindow*>(lParam)->dialog_ = dialog;
  }
  auto* window = reinterpret_cast<BuilderWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
  return window ? window->handle(message, wParam, lParam) : FALSE;
}

INT_PTR BuilderWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      start();
      return TRUE;
    case WM_SIZE:
      // Skipped while minimised, when the client area is empty and every anchored position would
      // be computed from zero.
      if (wParam != SIZE_MINIMIZED) applyAnchors();
      return TRUE;
    case WM_GETMINMAXINFO:
      // Keeps the window at least 100 by 100 pixels while its edge is dragged.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{100, 100};
      return TRUE;
    case WM_PAINT:
      if (IsIconic(dialog_)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog_, &paint);
        RECT client;
        GetClientRect(dialog_, &client);
        // Centres the big icon: a 36-pixel client and a 32-pixel icon give (36 - 32 + 1) / 2 = 2.
        DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon_);
        EndPaint(dialog_, &paint);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      // Closing is refused while a build runs.
      if (!project_.isBuilding()) quit();
      return TRUE;
    case WM_DESTROY:
      clearLists();
      // Detaches the zip engine from this thread, pairing with the attach in start.
      zipEngineDetachThread();
      if (languageImages_) ImageList_Destroy(languageImages_);
      languageImages_ = nullptr;
      return TRUE;
    case WM_DRAWITEM:
      // Only the two arrow buttons are drawn here; other owner-drawn items get default handling.
      if (wParam != IDC_MOVE_UP && wParam != IDC_MOVE_DOWN) return FALSE;
      drawArrowButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), wParam == IDC_MOVE_UP);
      return TRUE;
    case WM_INITMENUPOPUP:
      initMenu(reinterpret_cast<HMENU>(wParam));
      return TRUE;
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      onNotify(*reinterpret_cast<NMHDR*>(lParam));
      return TRUE;
  }
  return FALSE;
}

void BuilderWindow::start() {
  SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageA(dialog_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  // Captured before anything moves the controls, so the recorded distances come from the resource
  // layout.
  captureAnchors();

  const int tabTexts[] = {kTextTabInformations, kTextTabComponents, kTextTabBuild};
  for (int index = 0; index < 3; ++index) {
    std::string text = uiText(tabTexts[index]);
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT;
    // TCITEMA takes a non-const pointer, so the text is first copied into a local string.
    tab.pszText = &text[0];
    SendMessageA(item(IDC_TABS), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&tab));
  }
  // The column headers start with counts of zero until a project fills the lists.
  setListColumn(item(IDC_FEATURES), uiCount(kTextFeaturesCount, 0));
  setListColumn(item(IDC_FILES), uiCount(kTextFilesCount, 0));
  ListView_SetExtendedListViewStyle(item(IDC_FEATURES), LVS_EX_FULLROWSELECT);
  ListView_SetExtendedListViewStyle(item(IDC_FILES), LVS_EX_FULLROWSELECT);

  languageImages_ = makeLanguageImages();
  ListView_SetImageList(item(IDC_LANGUAGES), languageImages_, LVSIL_SMALL);
  buildLanguageRows();

  // Attached before any build can run; WM_DESTROY detaches it.
  zipEngineAttachThread();
  showPage(0);

  // Matches the rich edit's background to the system window colour.
  SendMessageA(item(IDC_MESSAGES), EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_WINDOW));
  // Runs last so the enabling and the title reflect the Project's state at start-up.
  refresh();
}

// Also selects the tab, so the call from start shows the first page together with its tab.
void BuilderWindow::showPage(int page) {
  const int* pages[] = {kPage0, kPage1, kPage2};
  const size_t sizes[] = {sizeof kPage0 / sizeof(int), sizeof kPage1 / sizeof(int), sizeof kPage2 / sizeof(int)};
  TabCtrl_SetCurSel(item(IDC_TABS), page);
  for (int each = 0; each < 3; ++each)
    for (size_t index = 0; index < sizes[each]; ++index)
      ShowWindow(item(pages[each][index]), each == page ? SW_SHOW : SW_HIDE);
}

// Converts each window rectangle from screen to dialog client coordinates before measuring. With a
// 400-pixel client and a control whose right edge is at 380, mode 1 records right = 20.
void BuilderWindow::captureAnchors() {
  RECT client;
  GetClientRect(dialog_, &client);
  anchors_.clear();
  for (const AnchorRow& row : kAnchorRows) {
    RECT box;
    GetWindowRect(item(row.id), &box);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&box), 2);
    Anchor anchor = {row.id, row.mode, 0, 0};
    anchor.right = client.right - ((row.mode & 4) ? box.left : box.right);
    // For a mode 8 control with its top at 270 in a 300-pixel client, this records bottom = 30.
    anchor.bottom = client.bottom - ((row.mode & 8) ? box.top : box.bottom);
    anchors_.push_back(anchor);
  }
}

// Positions come from the current rectangle unless a mode bit overrides them. With the values
// recorded by captureAnchors, the mode 1 width becomes 500 - 20 - left in a 500-pixel client, and
// the mode 8 top moves to 400 - 30 = 370 in a 400-pixel one.
void BuilderWindow::applyAnchors() {
  RECT client;
  GetClientRect(dialog_, &client);
  for (const Anchor& anchor : anchors_) {
    HWND control = item(anchor.id);
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&box), 2);
    int left = box.left, top = box.top;
    int width = box.right - box.left, height = box.bottom - box.top;
    if (anchor.mode & 4) left = client.right - anchor.right;
    if (anchor.mode & 8) top = client.bottom - anchor.bottom;
    if (anchor.mode & 1) width = client.right - anchor.right - left;
    if (anchor.mode & 2) height = client.bottom - anchor.bottom - top;
    // A window smaller than the layout clamps widths and heights to zero.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // Moved without repainting, then invalidated with erase so the control redraws in its new
    // place.
    MoveWindow(control, left, top, width, height, FALSE);
    InvalidateRect(control, nullptr, TRUE);
  }
  // The list columns stay as wide as their lists.
  for (int list : {IDC_LANGUAGES, IDC_FEATURES, IDC_FILES}) {
    RECT box;
    GetClientRect(item(list), &box);
    ListView_SetColumnWidth(item(list), 0, box.right - box.left);
  }
}

void BuilderWindow::refresh() {
  // Editing needs an open project and no running build; otherwise every editing control is
  // disabled.
  const bool editing = project_.isOpen() && !project_.isBuilding();
  for (int id : kEditingControls) enableControl(dialog_, id, editing);
  if (editing) {
    // The arrows follow the feature selection (the file list's refill sets them).
    enableControl(dialog_, IDC_MOVE_UP, false);
    enableControl(dialog_, IDC_MOVE_DOWN, false);
    const std::vector<bool>& selected = project_.featureSelection();
    int only = -1, count = 0;
    for (size_t row = 0; row < selected.size(); ++row)
      if (selected[row]) only = static_cast<int>(row), ++count;
    // The arrows are enabled only with exactly one selected Feature. A selection of {false, true,
    // false} gives only = 1 and count = 1, and the Project decides whether row 1 can move each
    // way.
    if (count == 1) {
      enableControl(dialog_, IDC_MOVE_UP, project_.canMoveFeature(only, true));
      enableControl(dialog_, IDC_MOVE_DOWN, project_.canMoveFeature(only, false));
    }
  }
  // The title comes from the Project on every refresh.
  setTitle(project_.title());
}

void BuilderWindow::showSettings() {
  // Keeps the EN_CHANGE notifications sent by these writes from marking the project modified.
  filling_ = true;
  setControlText(dialog_, IDC_PRODUCT_NAME, settings_.productName);
  setControlText(dialog_, IDC_VERSION, settings_.version);
  setControlText(dialog_, IDC_COMPANY, settings_.companyName);
  setControlText(dialog_, IDC_INSTALL_PATH, settings_.installPath);
  setControlText(dialog_, IDC_SETUP_FILE, settings_.setupFileName);
  setControlText(dialog_, IDC_WEB_FILES, settings_.webFilesDirectory);
  setControlText(dialog_, IDC_WEB_SITE, settings_.webSite);
  setControlText(dialog_, IDC_WEB_PATH, settings_.webPath);
  // CheckRadioButton clears every id from IDC_BUILD_BOTH to IDC_BUILD_WEB, so those three ids must
  // be consecutive. Any buildWhat other than the two single options selects Both.
  CheckRadioButton(dialog_, IDC_BUILD_BOTH, IDC_BUILD_WEB,
                   settings_.buildWhat == kBuildOnlySingleExe ? IDC_BUILD_EXE
                   : settings_.buildWhat == kBuildOnlyWeb     ? IDC_BUILD_WEB
                                                              : IDC_BUILD_BOTH);
  HWND languages = item(IDC_LANGUAGES);
  for (int row = 0; row < ListView_GetItemCount(languages); ++row) {
    // A disabled language is shown with the cut state; rows beyond the settings vector count as
    // enabled.
    bool disabled = row < static_cast<int>(settings_.disabledLanguages.size()) && settings_.disabledLanguages[row];
    ListView_SetItemState(languages, row, disabled ? LVIS_CUT : 0, LVIS_CUT);
  }
  filling_ = false;
}

void BuilderWindow::readSettings() {
  settings_.productName = controlText(dialog_, IDC_PRODUCT_NAME);
  settings_.version = controlText(dialog_, IDC_VERSION);
  settings_.companyName = controlText(dialog_, IDC_COMPANY);
  settings_.installPath = controlText(dialog_, IDC_INSTALL_PATH);
  settings_.setupFileName = controlText(dialog_, IDC_SETUP_FILE);
  settings_.webFilesDirectory = controlText(dialog_, IDC_WEB_FILES);
  settings_.webSite = controlText(dialog_, IDC_WEB_SITE);
  settings_.webPath = controlText(dialog_, IDC_WEB_PATH);
  // With neither single option checked, the setting means both builds.
  settings_.buildWhat = isChecked(dialog_, IDC_BUILD_EXE)   ? kBuildOnlySingleExe
                        : isChecked(dialog_, IDC_BUILD_WEB) ? kBuildOnlyWeb
                                                            : kBuildSingleExeAndWeb;
  HWND languages = item(IDC_LANGUAGES);
  // Resized to the list's row count so every language row has a flag.
  settings_.disabledLanguages.assign(ListView_GetItemCount(languages), false);
  for (int row = 0; row < ListView_GetItemCount(languages); ++row)
    settings_.disabledLanguages[row] = (ListView_GetItemState(languages, row, LVIS_CUT) & LVIS_CUT) != 0;
}

void BuilderWindow::onCommand(int id, int code) {
  if (code == EN_CHANGE) {
    // Edit notifications end here whatever the id. Only the listed edits mark the project
    // modified, and only when the window is not filling them itself.
    if (!filling_ && contains(kModifyingEdits, id)) project_.setModified();
    return;
  }
  switch (id) {
    case ID_FILE_NEW: return fileNew();
    case ID_FILE_OPEN: return fileOpen();
    case ID_FILE_SAVE: fileSave(); return;
    case ID_FILE_SAVE_AS: fileSaveAs(); return;
    case ID_FILE_CLOSE: return fileClose();
    case ID_FILE_QUIT: return quit();
    case IDCANCEL:  // the Escape key
      if (!project_.isBuilding()) quit();
      return;
    case ID_HELP_HELP: return help();
    case ID_FILE_UPGRADE: return upgrade();
    case IDC_BUILD: return build();
    case IDC_STOP: return stop();
    case IDC_MOVE_UP: return moveFeature(true);
    case IDC_MOVE_DOWN: return moveFeature(false);
    case ID_FEATURE_NEW: return newFeature();
    // The context-menu commands act on contextRow_ rather than on the current selection.
    case ID_FEATURE_DELETE: return deleteFeature(contextRow_);
    case ID_FEATURE_PROPERTIES: return featureProperties(contextRow_);
    case ID_FILE_NEW_FILES: return newFileSet();
    case ID_FILE_DELETE: return deleteFileSet(contextRow_);
    case ID_FILE_PROPERTIES: return fileSetProperties(contextRow_);
    case ID_LANGUAGE_TOGGLE: return toggleLanguageDisabled(contextRow_);
  }
}

void BuilderWindow::onNotify(const NMHDR& header) {
  switch (header.idFrom) {
    case IDC_TABS:
      if (header.code == TCN_SELCHANGE) showPage(TabCtrl_GetCurSel(item(IDC_TABS)));
      return;
    case IDC_LANGUAGES:
      if (header.code == NM_CLICK) clickLanguage();
      // The popup number picks the context menu: 0 for Features, 1 for files, 2 for languages.
      if (header.code == NM_RCLICK) contextMenu(item(IDC_LANGUAGES), 2);
      return;
    case IDC_FEATURES:
      // Refills the file list only for item state changes, and not while the window fills the
      // feature list itself.
      if (header.code == LVN_ITEMCHANGED && !filling_ &&
          (reinterpret_cast<const NMLISTVIEW&>(header).uChanged & LVIF_STATE))
        fillFileList();
      if (header.code == NM_DBLCLK) featureProperties(rowUnderCursor(item(IDC_FEATURES)));
      if (header.code == NM_RCLICK) contextMenu(item(IDC_FEATURES), 0);
      return;
    case IDC_FILES:
      if (header.code == NM_DBLCLK) fileSetProperties(rowUnderCursor(item(IDC_FILES)));
      if (header.code == NM_RCLICK) contextMenu(item(IDC_FILES), 1);
      return;
  }
}

void BuilderWindow::setTitle(const std::string& title) { SetWindowTextA(dialog_, title.c_str()); }

void BuilderWindow::showError(const std::string& message) { uiMessage(dialog_, message, MB_OK | MB_ICONERROR); }

void BuilderWindow::showErrorWithReason(const std::string& message, const std::string& reason) {
  // An empty reason shows the message alone; otherwise the reason goes on the next line.
  showError(reason.empty() ? message : message + "\n" + reason);
}

// Changes the cursor immediately to the wait or arrow shape.
void BuilderWindow::setBusy(bool busy) { SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

}  // namespace builder
