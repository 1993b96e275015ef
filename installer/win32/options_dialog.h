// The installation options dialog: directory, language and Features, with each
// Feature's size and state and the disk space needed, kept current by the status
// scanner while the user edits. Run modally by the install worker.
#pragma once
#include <windows.h>

#include "installer/core/options_model.h"

namespace installer {

// What the user chose. `selected` is the caller's array of one flag per Feature row.
struct OptionsChoice {
  bool* selected;
  int language;
  char directory[MAX_PATH];
  bool uninstallAll;   // Uninstall was pressed: remove everything
  bool browsedFolder;  // "..." was used: the caller drops its upgrade warning
};

// How long Install, Uninstall and Cancel wait for the scanner to stop.
constexpr DWORD kScannerStopWaitMs = 20000;

// Shows the dialog in the installer's current text language (its English or French
// resource). Returns IDOK (Install or Uninstall), IDCANCEL, or -1 when the dialog could
// not be made.
INT_PTR runOptionsDialog(HINSTANCE instance, HWND owner, OptionsModel& model,
                         OptionsChoice& choice, DWORD scannerStopWaitMs = kScannerStopWaitMs);

}  // namespace installer
