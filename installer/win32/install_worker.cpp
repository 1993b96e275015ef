#include "installer/win32/install_worker.h"

#include "installer/core/acquire_package.h"
#include "installer/win32/progress_dialog.h"

namespace installer {
namespace {

// The next step of the run once the Package is in memory: the options dialog, the plan
// and the installation. Until they are part of the program the run ends here, without
// claiming an installation.
int showOptionsAndInstall(ProgressDialog&) { return kRunAcquiredOnly; }

}  // namespace

DWORD WINAPI installWorker(void* parameter) {
  ProgressDialog& dialog = *static_cast<ProgressDialog*>(parameter);
  WindowQuestions questions(dialog.window());
  AcquirePorts ports = {&dialog.board(), &questions, &dialog.library(), makeWebSource};
  int code = PackageAcquisition(dialog.state(), ports).run();
  dialog.finish(code != 0 ? code : showOptionsAndInstall(dialog));
  return 0;
}

}  // namespace installer
