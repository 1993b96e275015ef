// Driving veldsetup.exe from another program under Wine: starting it, finding its
// dialogs and its message boxes (by their text control, id 0xFFFF) and answering them,
// reading and clicking the options dialog's Feature list.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace programs_test {

// The temporary folder with its long names, as the installer relaunches into it.
std::string temporaryFolder();

// Starts `program` (quoted) with the arguments.
bool start(const std::string& program, const std::string& arguments, PROCESS_INFORMATION* process);
// Starts a whole command line as Windows' list of programs starts a registered one.
bool startCommandLine(const std::string& commandLine, PROCESS_INFORMATION* process);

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

std::string controlText(HWND window, int id);

// One row of the options dialog's Feature list: its three columns and its mark.
struct Row {
  std::string name, size, state;
  int image;
  bool operator==(const Row& o) const {
    return name == o.name && size == o.size && state == o.state && image == o.image;
  }
};

// The Feature list of another process, read through a block of memory in that process.
std::vector<Row> rowsOf(HWND list);
// A click of the left button on the row's label, as the list view receives it.
bool clickRow(HWND list, int row);
// Waits until both passes over the disk are done: Install (or Uninstall) usable and
// the disk space shown.
void waitForOptionsScan(HWND options);

}  // namespace programs_test
