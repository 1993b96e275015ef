// unicows.dll has no code of its own: its exports forward to kernel32 (unicows.def).
// This entry point only accepts being loaded; linked without the C runtime, the
// library stays a few kilobytes and runs nothing at load time.
#include <windows.h>

extern "C" BOOL WINAPI unicowsEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
