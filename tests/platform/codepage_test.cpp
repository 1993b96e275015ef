// ANSI and OEM conversion: exact where both pages hold a character, else the best
// fit Windows picks.
#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/platform.h"

namespace {

struct Pair {
  const char* ansi;
  const char* oem;
};

std::string toOem(std::string text) {
  platform::ansiToOem(&text[0]);
  return text;
}
std::string toAnsi(std::string text) {
  platform::oemToAnsi(&text[0]);
  return text;
}

// Linux converts with code page 850; Windows with its own OEM page, 850 in Western
// Europe and 437 in the United States (Wine's default).
bool oemIs850() {
#ifdef _WIN32
  return GetOEMCP() == 850;
#else
  return true;
#endif
}

TEST(PlatformCodePages, AnsiToOem) {
  // The same in 437 and 850.
  const Pair common[] = {
      {"plain ASCII 0-9 ~", "plain ASCII 0-9 ~"},
      {"caf\xe9 \xc4 \xfc \xe7 \xc9 \xf1 \xa3", "caf\x82 \x8e \x81 \x87 \x90 \xa4 \x9c"},
      {"\xab\xbd\xbf", "\xae\xab\xa8"},
      {"\x8a\x9e\x93\x94\x96", "Sz\"\"-"},  // best fits: S-caron, z-caron, quotes, dash
      {"\x80", "?"},                          // the euro sign has none
  };
  for (const Pair& p : common) EXPECT_EQ(p.oem, toOem(p.ansi)) << p.ansi;
  if (!oemIs850()) return;
  const Pair page850[] = {{"\xd8\xe3\xc2\xa9", "\x9d\xc6\xb6\xb8"}};
  for (const Pair& p : page850) EXPECT_EQ(p.oem, toOem(p.ansi)) << p.ansi;
}

TEST(PlatformCodePages, OemToAnsi) {
  const Pair common[] = {
      {"caf\xe9 \xa3", "caf\x82 \x9c"},
      {"-\xa6+", "\xc4\xb3\xda"},  // box drawing: the nearest ANSI lines
  };
  for (const Pair& p : common) EXPECT_EQ(p.ansi, toAnsi(p.oem)) << p.oem;
  if (!oemIs850()) return;
  EXPECT_EQ("\xd8\xe3", toAnsi("\x9d\xc6"));
  // Every character of Latin-1 exists in 850: the round trip keeps it.
  for (int c = 0xA0; c <= 0xFF; ++c) {
    std::string text(1, static_cast<char>(c));
    EXPECT_EQ(text, toAnsi(toOem(text))) << c;
  }
}

TEST(PlatformCodePages, NullTextIsIgnored) {
  platform::ansiToOem(nullptr);
  platform::oemToAnsi(nullptr);
}

}  // namespace
