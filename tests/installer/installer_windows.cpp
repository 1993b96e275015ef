#include "installer_windows.h"

namespace programs_test {
namespace {

constexpr int kMessageBoxText = 0xFFFF;

struct BoxSearch {
  DWORD process;     // 0: any process
  std::string text;  // empty: any text
  Box found;
};

BOOL CALLBACK lookAtWindow(HWND window, LPARAM parameter) {
  BoxSearch& search = *reinterpret_cast<BoxSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search.process != 0 && owner != search.process) return TRUE;
  HWND label = GetDlgItem(window, kMessageBoxText);
  if (!IsWindowVisible(window) || label == nullptr) return TRUE;
  char content[2048] = "";
  GetWindowTextA(label, content, sizeof content);
  if (!search.text.empty() && search.text != content) return TRUE;
  search.found = {window, owner, content};
  return FALSE;
}

}  // namespace

std::string temporaryFolder() {
  char path[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, path);
  char longPath[MAX_PATH] = "";
  GetLongPathNameA(path, longPath, MAX_PATH);
  return longPath;
}

bool start(const std::string& program, const std::string& arguments, PROCESS_INFORMATION* process) {
  std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  *process = PROCESS_INFORMATION{};
  return CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process) != FALSE;
}

Box waitForBox(DWORD process, const std::string& wanted, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    BoxSearch search = {process, wanted, {}};
    EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found.window != nullptr) return search.found;
    Sleep(50);
  }
  return Box();
}

void answer(const Box& box, int button) { PostMessageA(box.window, WM_COMMAND, button, 0); }

HWND waitForDialog(DWORD process, int controlId, DWORD milliseconds) {
  for (DWORD waited = 0; waited < milliseconds; waited += 50) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w != nullptr;
         w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      if (owner == process && GetDlgItem(w, controlId) != nullptr) return w;
    }
    Sleep(50);
  }
  return nullptr;
}

}  // namespace programs_test
