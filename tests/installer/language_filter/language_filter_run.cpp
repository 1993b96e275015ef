// Runs the language reduction on one file, for the check by an independent reader:
//   language_filter_run UNICOWS_DLL FILE LANGUAGE_CODE
// Prints the run result, the filter's result and the system's code; exits with 0 when
// the reduction succeeded.
#include <windows.h>

#include <stdlib.h>

#include "installer/win32/installed_file_languages.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HMODULE library = LoadLibraryA(argv[1]);
  if (library == nullptr) return 3;
  installer::ResourceUpdateEntries entries = {GetProcAddress(library, "BeginUpdateResourceW"),
                                              GetProcAddress(library, "UpdateResourceW"),
                                              GetProcAddress(library, "EndUpdateResourceW")};
  installer::InstalledFileFilterOutcome outcome = installer::filterInstalledFileLanguages(
      argv[2], static_cast<uint32_t>(strtoul(argv[3], nullptr, 10)), entries);
  char line[64];
  DWORD length = wsprintfA(line, "%d %d %lu\n", outcome.runResult, outcome.filterResult,
                           static_cast<unsigned long>(outcome.systemError));
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, length, &written, nullptr);
  FreeLibrary(library);
  return outcome.runResult == 0 ? 0 : 1;
}
