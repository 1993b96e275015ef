#include "builder_app.h"

#include <windows.h>
#include <commctrl.h>

#include "archive/zip/zip_command.h"
#include "main_window.h"

namespace builder {

int runBuilderApp() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  // The build messages box is a rich edit control of this library.
  HMODULE richEdit = LoadLibraryA("riched20.dll");
  HINSTANCE instance = GetModuleHandleA(nullptr);
  zipEngineStartup(instance);
  {
    BuilderWindow window;
    window.run(instance);
  }
  zipEngineShutdown();
  if (richEdit) FreeLibrary(richEdit);
  return 0;
}

}  // namespace builder
