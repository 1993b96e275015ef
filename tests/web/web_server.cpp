/*
 * Finds the loopback test server's folder and ports, and rebuilds the bytes it serves.
 */
#include "tests/web/web_server.h"

#include <stdio.h>
#include <stdlib.h>

namespace web_test {

std::string serverFolder() {
  const char* folder = getenv("VELD_WEB_SERVER");
  return folder ? folder : "";
}

bool readPorts(ServerPorts* ports) {
  std::string path = serverFolder() + "\\ports";
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return false;
  // Succeeds only when all four ports were read; a short file can still fill the first fields.
  int read = fscanf(file, "%d %d %d %d", &ports->http, &ports->https, &ports->untrusted, &ports->closed);
  fclose(file);
  return read == 4;
}

std::string pattern(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

}  // namespace web_test
