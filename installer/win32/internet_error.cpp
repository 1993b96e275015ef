/*
 * Turns an error code into the system's text, trying WinInet's message table first for codes in
 * its range and falling back to the system table.
 */
#include "installer/win32/internet_error.h"

#include <windows.h>

namespace installer {
namespace {

const DWORD kFirstInternetError = 12000;
const DWORD kLastInternetError = 12175;
const DWORD kMaxText = 1024;

std::string fromTable(DWORD flags, HMODULE module, DWORD code) {
  char text[kMaxText + 1];
  DWORD length = FormatMessageA(flags | FORMAT_MESSAGE_IGNORE_INSERTS, module, code,
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, kMaxText, nullptr);
  // A failed FormatMessageA returns 0, which yields "".
  return std::string(text, length < kMaxText ? length : kMaxText);
}

}  // namespace

std::string internetErrorText(uint32_t code) {
  if (code >= kFirstInternetError && code <= kLastInternetError) {
    HMODULE wininet = GetModuleHandleA("wininet.dll");
    if (wininet) {
      std::string text = fromTable(FORMAT_MESSAGE_FROM_HMODULE, wininet, code);
      if (!text.empty()) return text;
    }
  }
  return fromTable(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code);
}

}  // namespace installer
