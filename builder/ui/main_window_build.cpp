// Build and Stop on the main dialog. The build runs on the window's own thread; the
// zip engine empties the thread's message queue while it works, which keeps the window
// painted and lets a click on "Stop build" set the flag the build reads.
#include "main_window.h"

#include <richedit.h>

#include "resource.h"
#include "ui_text.h"

namespace builder {

void BuilderWindow::build() {
  if (!project_.isOpen() || project_.isBuilding()) return;
  project_.setBuilding(true);
  project_.setStopRequested(false);
  refresh();
  setTitle(uiText(kTextBuilding));
  enableControl(dialog_, IDC_STOP, true);

  readSettings();
  BuildOptions options;
  options.programDirectory = programDirectory();
  {
    PackageBuild packageBuild(project_, settings_, *this, *this, options);
    packageBuild.build();
  }

  enableControl(dialog_, IDC_STOP, false);
  project_.setStopRequested(false);
  project_.setBuilding(false);
  refresh();
  fillFileList();
}

void BuilderWindow::stop() {
  enableControl(dialog_, IDC_STOP, false);
  project_.setStopRequested(true);
}

void BuilderWindow::clear() { SetDlgItemTextA(dialog_, IDC_MESSAGES, ""); }

void BuilderWindow::add(const std::string& line, uint32_t colour) {
  HWND box = item(IDC_MESSAGES);
  const std::string text = line + "\r\n";
  SendMessageA(box, EM_SETSEL, -1, -1);
  CHARFORMAT2A format = {};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;
  SendMessageA(box, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  SendMessageA(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageA(box, EM_SCROLLCARET, 0, 0);
  UpdateWindow(box);
}

}  // namespace builder
