/*
 * Parses the builder's web address text into host, port and scheme. A scheme prefix is matched
 * without regard to case and stripped, and one trailing slash goes only in the scheme forms. Then
 * the text after the last colon must be a port, and what remains must be a host without blanks,
 * slashes, colons, "@", "?" or "#".
 */
#include "installer/core/web_address.h"

#include <ctype.h>
#include <string.h>

namespace installer {
namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t length = strlen(prefix);
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    // The prefix must be given in lower case, since only the text side is folded.
    if (tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// "1".."65535" in decimal digits only.
bool parsePort(const std::string& digits, uint16_t* port) {
  // At most five digits keeps the value from overflowing before the range check.
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

bool validHost(const std::string& host) {
  if (host.empty()) return false;
  for (unsigned char c : host) {
    if (c <= ' ' || c == '/' || c == '\\' || c == ':' || c == '@' || c == '?' || c == '#') return false;
  }
  return true;
}

}  // namespace

bool parseWebAddress(const std::string& text, WebAddress* address) {
  WebAddress result;
  std::string rest = text;
  bool schemeForm = false;
  if (startsWithNoCase(rest, "https://")) {
    result.secure = schemeForm = true;
    rest.erase(0, 8);
  } else if (startsWithNoCase(rest, "http://")) {
    schemeForm = true;
    rest.erase(0, 7);
  }
  if (schemeForm && !rest.empty() && rest.back() == '/') rest.pop_back();

  // The last colon is used. For example, "host:8080" gives port 8080, while "host:" fails because
  // an empty port is refused.
  size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    if (!parsePort(rest.substr(colon + 1), &result.port)) return false;
    rest.erase(colon);
  }
  if (!validHost(rest)) return false;
  result.host = rest;
  *address = result;
  return true;
}

}  // namespace installer
