// ANSI and OEM conversion: exact where both pages hold a character, else the best
// fit Windows picks.
#include <gtest/gtest.h>

#include <stdlib.h>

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

// Every upper-half byte between 1252 and 850, in both directions, as Windows converts
// it (exact where both pages hold the character, else Windows' best fit). Natively
// this is what the Linux build does; under Wine the same table is held against
// Windows' own conversion of the pair, and against the platform's conversion when the
// OEM page is 850 (the test runs once more in such a locale).
const unsigned char k1252To850[128] = {
    0x3F, 0x3F, 0x27, 0x9F, 0x22, 0x2E, 0xC5, 0xCE, 0x5E, 0x25, 0x53, 0x3C, 0x4F, 0x3F, 0x5A, 0x3F,  // 80
    0x3F, 0x27, 0x27, 0x22, 0x22, 0x07, 0x2D, 0x2D, 0x7E, 0x54, 0x73, 0x3E, 0x6F, 0x3F, 0x7A, 0x59,  // 90
    0xFF, 0xAD, 0xBD, 0x9C, 0xCF, 0xBE, 0xDD, 0xF5, 0xF9, 0xB8, 0xA6, 0xAE, 0xAA, 0xF0, 0xA9, 0xEE,  // A0
    0xF8, 0xF1, 0xFD, 0xFC, 0xEF, 0xE6, 0xF4, 0xFA, 0xF7, 0xFB, 0xA7, 0xAF, 0xAC, 0xAB, 0xF3, 0xA8,  // B0
    0xB7, 0xB5, 0xB6, 0xC7, 0x8E, 0x8F, 0x92, 0x80, 0xD4, 0x90, 0xD2, 0xD3, 0xDE, 0xD6, 0xD7, 0xD8,  // C0
    0xD1, 0xA5, 0xE3, 0xE0, 0xE2, 0xE5, 0x99, 0x9E, 0x9D, 0xEB, 0xE9, 0xEA, 0x9A, 0xED, 0xE8, 0xE1,  // D0
    0x85, 0xA0, 0x83, 0xC6, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,  // E0
    0xD0, 0xA4, 0x95, 0xA2, 0x93, 0xE4, 0x94, 0xF6, 0x9B, 0x97, 0xA3, 0x96, 0x81, 0xEC, 0xE7, 0x98,  // F0
};
const unsigned char k850To1252[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,  // 90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // A0
    0xA6, 0xA6, 0xA6, 0xA6, 0xA6, 0xC1, 0xC2, 0xC0, 0xA9, 0xA6, 0xA6, 0x2B, 0x2B, 0xA2, 0xA5, 0x2B,  // B0
    0x2B, 0x2D, 0x2D, 0x2B, 0x2D, 0x2B, 0xE3, 0xC3, 0x2B, 0x2B, 0x2D, 0x2D, 0xA6, 0x2D, 0x2B, 0xA4,  // C0
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x69, 0xCD, 0xCE, 0xCF, 0x2B, 0x2B, 0xA6, 0x5F, 0xA6, 0xCC, 0xAF,  // D0
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // E0
    0xAD, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0xA6, 0xA0,  // F0
};

#ifdef _WIN32
// One byte through Windows' own tables: from one code page to Unicode to the other.
unsigned char windowsConverts(unsigned char c, UINT from, UINT to) {
  const char in[2] = {static_cast<char>(c), 0};
  WCHAR wide[4] = {};
  char out[8] = {};
  if (!MultiByteToWideChar(from, 0, in, -1, wide, 4) || !WideCharToMultiByte(to, 0, wide, -1, out, 8, nullptr, nullptr))
    return 0;
  return static_cast<unsigned char>(out[0]);
}
#endif

TEST(PlatformCodePages, EveryByteConvertsAsWindowsDoes) {
  for (int i = 0; i < 128; ++i) {
    const unsigned char c = static_cast<unsigned char>(0x80 + i);
    const std::string text(1, static_cast<char>(c));
#ifdef _WIN32
    EXPECT_EQ(k1252To850[i], windowsConverts(c, 1252, 850)) << "ANSI " << int(c);
    EXPECT_EQ(k850To1252[i], windowsConverts(c, 850, 1252)) << "OEM " << int(c);
#endif
    if (!oemIs850()) continue;
    EXPECT_EQ(std::string(1, static_cast<char>(k1252To850[i])), toOem(text)) << "ANSI " << int(c);
    EXPECT_EQ(std::string(1, static_cast<char>(k850To1252[i])), toAnsi(text)) << "OEM " << int(c);
  }
}

#ifdef _WIN32
// The run in the 850 locale makes sure the platform's own conversion was compared.
TEST(PlatformCodePages, OemPageIsTheOneTheRunAskedFor) {
  const char* wanted = getenv("VELD_EXPECT_OEMCP");
  if (!wanted) return;
  EXPECT_EQ(static_cast<UINT>(atoi(wanted)), GetOEMCP());
}
#endif

TEST(PlatformCodePages, NullTextIsIgnored) {
  platform::ansiToOem(nullptr);
  platform::oemToAnsi(nullptr);
}

}  // namespace
