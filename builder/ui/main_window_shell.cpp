// The File and Help menus of the main dialog: New, Open, Save, Save as, Close, Quit,
// Help and Upgrade, with the prompt for unsaved changes.
#include "main_window.h"

#include <shellapi.h>

#include "platform/text_format.h"
#include "resource.h"
#include "ui_text.h"

namespace builder {

namespace {

std::string besideProgram(const char* name) { return programDirectory() + "\\" + name; }

}  // namespace

void BuilderWindow::initMenu(HMENU menu) {
  const bool open = project_.isOpen(), building = project_.isBuilding();
  auto enable = [menu](UINT id, bool enabled) { EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  enable(ID_FILE_CLOSE, open && !building);
  enable(ID_FILE_SAVE, open && !building);
  enable(ID_FILE_SAVE_AS, open && !building);
  enable(ID_FILE_NEW, !open && !building);
  enable(ID_FILE_OPEN, !open && !building);
  enable(ID_FILE_QUIT, !building);
}

void BuilderWindow::showLoadedProject(int loadResult) {
  if (loadResult == 0) {
    clearLists();
    showSettings();
    fillFeatureList();
    fillFileList();
  }
  refresh();
}

void BuilderWindow::fileNew() {
  if (project_.isOpen() || project_.isBuilding()) return;
  showLoadedProject(project_.loadTemplate(besideProgram("void.isf"), settings_, *this));
}

void BuilderWindow::fileOpen() {
  if (project_.isOpen() || project_.isBuilding()) return;
  std::string path;
  if (askFileName(dialog_, false, kTextOpenTitle, kTextIsfFilter, "*.ISF", &path))
    showLoadedProject(project_.load(path, settings_, *this));
}

bool BuilderWindow::fileSave() {
  if (!project_.isOpen() || project_.isBuilding()) return false;
  if (project_.path().empty()) return fileSaveAs();
  readSettings();
  return afterSave(project_.save(settings_, *this));
}

bool BuilderWindow::afterSave(int result) {
  // The save may have shortened the WEB files directory: show what was stored.
  filling_ = true;
  setControlText(dialog_, IDC_WEB_FILES, settings_.webFilesDirectory);
  filling_ = false;
  refresh();
  return result == 0;
}

bool BuilderWindow::fileSaveAs() {
  if (!project_.isOpen() || project_.isBuilding()) return false;
  std::string path;
  if (!askFileName(dialog_, true, kTextSaveTitle, kTextIsfFilter, "*.ISF", &path)) return false;
  readSettings();
  return afterSave(project_.saveAs(path, settings_, *this));
}

void BuilderWindow::fileClose() {
  if (!project_.isOpen() || project_.isBuilding()) return;
  if (project_.isModified()) {
    const int answer = uiMessage(dialog_, uiText(kTextSaveModifications), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      // The project stays open: a further Close closes it.
      fileSave();
      return;
    }
  }
  filling_ = true;
  for (int id : {IDC_INSTALL_PATH, IDC_PRODUCT_NAME, IDC_COMPANY, IDC_VERSION, IDC_SETUP_FILE, IDC_WEB_FILES,
                 IDC_WEB_SITE, IDC_WEB_PATH})
    setControlText(dialog_, id, "");
  filling_ = false;
  clearLists();
  project_.close();
  refresh();
}

void BuilderWindow::quit() {
  if (project_.isBuilding()) return;
  if (project_.isOpen() && project_.isModified()) {
    fileClose();
    if (project_.isModified()) return;
  }
  EndDialog(dialog_, IDOK);
}

void BuilderWindow::help() {
  const std::string manual = besideProgram("veldsetup.pdf");
  SHELLEXECUTEINFOA open = {};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_FLAG_NO_UI;
  open.hwnd = dialog_;
  open.lpVerb = "open";
  open.lpFile = manual.c_str();
  open.nShow = SW_SHOWNORMAL;
  // A missing file or a missing reader: either way the manual cannot be shown.
  if (GetFileAttributesA(manual.c_str()) == INVALID_FILE_ATTRIBUTES || !ShellExecuteExA(&open))
    uiMessage(dialog_, uiText(kTextHelpMissing), MB_OK | MB_ICONERROR);
}

void BuilderWindow::upgrade() {
  // The builder goes on running whatever the installer does; only a start that failed
  // (a missing or damaged veldsetup.exe) is worth a word.
  const std::string installer = besideProgram("veldsetup.exe");
  const INT_PTR started = reinterpret_cast<INT_PTR>(
      ShellExecuteA(dialog_, "open", installer.c_str(), nullptr, programDirectory().c_str(), SW_SHOWNORMAL));
  if (started <= 32)
    uiMessage(dialog_, platform::formatText(uiText(kTextCantStart).c_str(), installer), MB_OK | MB_ICONERROR);
}

}  // namespace builder
