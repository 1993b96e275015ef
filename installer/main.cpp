// veldsetup: the installer. Its window shows for now the web address and the web path
// that the builder wrote into the image, labelled from the installer's string table;
// Cancel or closing the window ends the run with code 0.
#include <windows.h>

#include "package/package_format.h"
#include "resource.h"
#include "strings/installer_texts.h"

namespace {

void showArea(HWND dialog, int control, package::TextArea which) {
  char text[package::kTextAreaSize];
  package::ownAreaText(which, text);
  SetDlgItemTextA(dialog, control, text);
}

INT_PTR CALLBACK mainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog, IDT_WEB_ADDRESS_LABEL, texts::installerText(kInstallerTextWebAddress));
      SetDlgItemTextA(dialog, IDT_WEB_PATH_LABEL, texts::installerText(kInstallerTextWebPath));
      showArea(dialog, IDT_WEB_ADDRESS, package::kWebAddressArea);
      showArea(dialog, IDT_WEB_PATH, package::kWebPathArea);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainDialogProc, 0);
  // -1: the dialog could not be made (no resources, no window station).
  return result == -1 ? 1 : 0;
}
