// The worker thread of a run: acquires the Package, then goes on to the options
// dialog and the installation. Sets the progress window's result when it ends.
#pragma once
#include <windows.h>

namespace installer {

// The thread procedure; the parameter is the ProgressDialog.
DWORD WINAPI installWorker(void* progressDialog);

}  // namespace installer
