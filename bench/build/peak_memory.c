/* Runs a Windows program with its arguments and prints the peak working set of its
   process when it ends, for the memory bench (bench/build/memory.py) under Wine:
       peak_memory.exe PROGRAM [ARGUMENT...]
   Prints "peak working set: N bytes" to standard output and exits with the program's
   exit code (or 255 when it cannot be started). The counters are read while the
   program runs (every 50 ms) as well as at its end: Wine knows them only for a
   process that still exists. */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  /* The command line after this program's own name, as it was typed. */
  const char* line = GetCommandLineA();
  int quoted = 0;
  while (*line && (quoted || (*line != ' ' && *line != '\t'))) {
    if (*line == '"') quoted = !quoted;
    ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  char command[32768];
  lstrcpynA(command, line, sizeof command);
  STARTUPINFOA startup;
  PROCESS_INFORMATION process;
  memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
    fprintf(stderr, "cannot start %s: error %lu\n", command, GetLastError());
    return 255;
  }
  SIZE_T peak = 0;
  int running = 1;
  while (running) {
    running = WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT;
    PROCESS_MEMORY_COUNTERS counters;
    memset(&counters, 0, sizeof counters);
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters) && counters.PeakWorkingSetSize > peak)
      peak = counters.PeakWorkingSetSize;
  }
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  if (peak)
    printf("peak working set: %lu bytes\n", (unsigned long)peak);
  else
    printf("peak working set: unknown\n");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return (int)code;
}
