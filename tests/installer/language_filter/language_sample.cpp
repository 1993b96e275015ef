// A program whose resources the language filter reduces. When run it writes its strings
// 1 and 2 and the text of its dialog's control 200, one per line, to the file named like
// it with ".txt" appended: the test reads what it could still load.
#include <windows.h>

#include <string.h>

namespace {

// The text of control 200 of dialog 100, made from the template; nothing when absent.
void appendDialogText(HMODULE self, char* out, size_t room) {
  HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(100), RT_DIALOG);
  if (found == nullptr) return;
  HWND dialog = CreateDialogParamA(self, MAKEINTRESOURCEA(100), nullptr, nullptr, 0);
  if (dialog == nullptr) return;
  char text[64] = "";
  GetDlgItemTextA(dialog, 200, text, sizeof text);
  DestroyWindow(dialog);
  strncat(out, text, room - strlen(out) - 1);
}

}  // namespace

int main() {
  HMODULE self = GetModuleHandleA(nullptr);
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH - 5);
  if (length == 0) return 2;
  strcpy(path + length, ".txt");

  char out[512] = "";
  char line[128];
  for (UINT id = 1; id <= 2; ++id) {
    line[0] = 0;
    LoadStringA(self, id, line, sizeof line);
    strcat(out, line);
    strcat(out, "\n");
  }
  appendDialogText(self, out, sizeof out);
  strcat(out, "\n");

  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, out, static_cast<DWORD>(strlen(out)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
