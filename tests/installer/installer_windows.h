// Driving veldsetup.exe from another program under Wine: starting it, finding its
// dialogs and its message boxes (by their text control, id 0xFFFF) and answering them.
#pragma once
#include <windows.h>

#include <string>

namespace programs_test {

// The temporary folder with its long names, as the installer relaunches into it.
std::string temporaryFolder();

// Starts `program` (quoted) with the arguments.
bool start(const std::string& program, const std::string& arguments, PROCESS_INFORMATION* process);

struct Box {
  HWND window = nullptr;
  DWORD process = 0;
  std::string text;
};

// Waits for a message box of the process (0: any) with that text (empty: any).
Box waitForBox(DWORD process, const std::string& wanted = "", DWORD milliseconds = 15000);
void answer(const Box& box, int button);

// A dialog of the process that holds a control with that id, or null when none shows
// up in time.
HWND waitForDialog(DWORD process, int controlId, DWORD milliseconds = 10000);

}  // namespace programs_test
