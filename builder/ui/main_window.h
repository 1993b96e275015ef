// The builder's main dialog: the Project on three tab pages (general information,
// components, build), the File and Help menus, the context menus of the three lists,
// and the build with its coloured messages. The dialog owns the Project and turns every
// control into a call of the Project model.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "builder/packaging/package_build.h"
#include "builder/project/project.h"

namespace builder {

class BuilderWindow : public ProjectView, public BuildSink {
 public:
  BuilderWindow();
  ~BuilderWindow() override;
  BuilderWindow(const BuilderWindow&) = delete;
  BuilderWindow& operator=(const BuilderWindow&) = delete;

  // Runs the main dialog modally; returns when it has been closed.
  void run(HINSTANCE instance);

  // ProjectView: the window title, error boxes and the wait cursor.
  void setTitle(const std::string& title) override;
  void showError(const std::string& message) override;
  void showErrorWithReason(const std::string& message, const std::string& reason) override;
  void setBusy(bool busy) override;
  // BuildSink: coloured lines in the build messages box.
  void clear() override;
  void add(const std::string& line, uint32_t colour) override;

 private:
  static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
  HWND item(int id) const { return GetDlgItem(dialog_, id); }

  // main_window.cpp: start-up, pages, layout, enabling.
  void start();
  void showPage(int page);
  void captureAnchors();
  void applyAnchors();
  void refresh();
  void showSettings();
  void readSettings();
  void onCommand(int id, int code);
  void onNotify(const NMHDR& header);

  // main_window_lists.cpp: the three lists and their context menus.
  void buildLanguageRows();
  void fillFeatureList();
  void fillFileList();
  void clearLists();
  void clickLanguage();
  int rowUnderCursor(HWND list) const;
  void contextMenu(HWND list, int popup);
  void newFeature();
  void featureProperties(int row);
  void deleteFeature(int row);
  void moveFeature(bool up);
  void newFileSet();
  void fileSetProperties(int row);
  void deleteFileSet(int row);
  void toggleLanguageDisabled(int row);
  void afterStructuralEdit();

  // main_window_shell.cpp: File and Help menus.
  void initMenu(HMENU menu);
  void fileNew();
  void fileOpen();
  bool fileSave();
  bool fileSaveAs();
  bool afterSave(int saveResult);
  void fileClose();
  void quit();
  void help();
  void upgrade();
  void showLoadedProject(int loadResult);

  // main_window_build.cpp
  void build();
  void stop();

  struct Anchor {
    int id;
    int mode;    // 1 width, 2 height follow the edges; 4 left, 8 top keep their distance
    int right;   // client width minus the control's right (mode 1) or left edge (mode 4)
    int bottom;  // client height minus the control's bottom (mode 2) or top edge (mode 8)
  };

  HWND dialog_ = nullptr;
  Project project_;
  GeneralSettings settings_;
  std::vector<Anchor> anchors_;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HIMAGELIST languageImages_ = nullptr;
  int contextRow_ = -1;
  // Set while the window itself fills controls: their change notifications are not edits.
  bool filling_ = false;
};

}  // namespace builder
