// The forms of the web site field: what each gives as host, port and scheme, and the
// texts that name no server.
#include <gtest/gtest.h>

#include "installer/core/web_address.h"

using installer::parseWebAddress;
using installer::WebAddress;

// Each text must parse. Port 0 stands for a text that gives no port, and secure is true only for
// an https scheme, in any letter case.
TEST(WebAddress, ReadsEveryFormOfTheField) {
  struct Case {
    const char* text;
    const char* host;
    int port;
    bool secure;
  } cases[] = {
      {"downloads.example.com", "downloads.example.com", 0, false},  // as the builder always wrote it
      {"127.0.0.1:8080", "127.0.0.1", 8080, false},
      {"http://example.com", "example.com", 0, false},
      {"HTTP://example.com:81/", "example.com", 81, false},
      {"https://example.com", "example.com", 0, true},
      {"HttpS://example.com:65535", "example.com", 65535, true},
      {"https://example.com/", "example.com", 0, true},
      {"example.com:1", "example.com", 1, false},
  };
  for (const Case& c : cases) {
    WebAddress address;
    // ASSERT stops at the first refused text, because the field checks after it would mean
    // nothing.
    ASSERT_TRUE(parseWebAddress(c.text, &address)) << c.text;
    EXPECT_EQ(c.host, address.host) << c.text;
    EXPECT_EQ(c.port, address.port) << c.text;
    EXPECT_EQ(c.secure, address.secure) << c.text;
  }
}

// Covers empty hosts, ports outside 1 to 65535 or with non-digits, other schemes, paths beyond a
// single trailing slash, blanks and user parts.
TEST(WebAddress, RefusesTextsThatNameNoServer) {
  for (const char* text : {"", "https://", "http:///", ":80", "example.com:", "example.com:0", "example.com:65536",
                           "example.com:99999999999", "example.com:8o", "example.com:+80", "ftp://example.com",
                           "example.com/path", "https://example.com/path/", "exa mple.com", "user@example.com",
                           "https://example.com//"}) {
    WebAddress address;
    // Preset so the check below shows that a refused text leaves the address untouched.
    address.host = "unchanged";
    EXPECT_FALSE(parseWebAddress(text, &address)) << text;
    EXPECT_EQ("unchanged", address.host) << text;
  }
}
