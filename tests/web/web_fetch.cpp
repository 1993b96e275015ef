// Downloads one object through the installer's web source and reports how long it took:
//   web_fetch ADDRESS OBJECT SIZE [OUTPUT]
// prints "<bytes> <seconds>" (connection and download, without the program's start),
// and writes the bytes to OUTPUT when given. Exit status 1 on failure, with its message.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "installer/win32/wininet_source.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    fprintf(stderr, "usage: web_fetch ADDRESS OBJECT SIZE [OUTPUT]\n");
    return 2;
  }
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  installer::WinInetSource source;
  installer::WebFailure failure;
  int64_t size = atoll(argv[3]);
  std::string content;
  if (source.connect(argv[1], &failure) != 0 ||
      !source.download(argv[2], &size, &content, nullptr, 0, 100, &failure)) {
    fprintf(stderr, "%s\n", failure.message.c_str());
    return 1;
  }
  QueryPerformanceCounter(&end);
  printf("%lld %.3f\n", static_cast<long long>(size),
         static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
  if (argc == 5) {
    FILE* file = fopen(argv[4], "wb");
    if (!file || fwrite(content.data(), 1, content.size(), file) != content.size() || fclose(file) != 0) {
      fprintf(stderr, "cannot write %s\n", argv[4]);
      return 1;
    }
  }
  return 0;
}
