// A program that an installation launches: it appends a line "LABEL PATH" (PATH its own
// file) to the file named first on its command line, so a test sees that it ran, when,
// and from where.
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  char self[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  FILE* marker = fopen(argv[1], "ab");
  if (marker == nullptr) return 3;
  fprintf(marker, "%s %s\n", argv[2], self);
  return fclose(marker) == 0 ? 0 : 4;
}
