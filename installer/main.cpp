// veldsetup: the installer. The application object decides whether to run a copy from
// the temporary folder, and otherwise runs the progress window that owns the run.
#include <windows.h>

#include "installer/win32/installer_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  installer::CInstallerApp app;
  return app.run(instance, commandLine);
}
