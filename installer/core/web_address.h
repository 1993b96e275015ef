// The web site the builder writes into the installer image, in the forms an author may
// type: "host", "host:port", "http://host[:port]" or "https://host[:port]" (a trailing
// "/" allowed after the scheme forms). A plain host means HTTP on the default port.
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

struct WebAddress {
  std::string host;
  uint16_t port = 0;    // 0: the default port of the scheme (80 or 443)
  bool secure = false;  // https: TLS with the system's certificate checks
};

// The address written in `text`, or false when it names no host or has a port that is
// not a number from 1 to 65535.
bool parseWebAddress(const std::string& text, WebAddress* address);

}  // namespace installer
