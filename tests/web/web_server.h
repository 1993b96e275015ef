// The loopback web server of server.py, as the tests and the bench see it: its ports
// (written by the server into the folder named by VELD_WEB_SERVER) and the bytes it
// serves.
#pragma once
#include <stdint.h>

#include <string>

namespace web_test {

struct ServerPorts {
  int http = 0;
  int https = 0;      // certificate of the test root
  int untrusted = 0;  // certificate of a root nobody trusts
  int closed = 0;     // nothing listens there
};

// The server's folder (a Windows path), or "" when VELD_WEB_SERVER is not set.
std::string serverFolder();
// The ports of the running server; false when they cannot be read.
bool readPorts(ServerPorts* ports);
// What the server sends for /data/N: byte i is i % 251.
std::string pattern(size_t count);

}  // namespace web_test
