// The user interface on Linux: no window system, so a message box is a line on
// standard error answered by its default button.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/codepage.h"

namespace platform {

namespace {

// The buttons of each MB_ type, in the order they appear on the box.
int buttonAt(unsigned type, unsigned index) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},                      // MB_OK
      {IDOK, IDCANCEL, 0},               // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},      // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},           // MB_YESNOCANCEL
      {IDYES, IDNO, 0},                  // MB_YESNO
      {IDRETRY, IDCANCEL, 0},            // MB_RETRYCANCEL
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE} // MB_CANCELTRYCONTINUE
  };
  if (type >= sizeof kButtons / sizeof kButtons[0]) type = MB_OK;
  // A default past the last button falls back to the first, as on Windows.
  if (index >= 3 || kButtons[type][index] == 0) index = 0;
  return kButtons[type][index];
}

}  // namespace

void pumpMessages() {}

int messageBox(const char* text, const char* caption, unsigned type, void*) {
  // The texts are ANSI; the terminal reads UTF-8.
  std::string line = posix::ansiToUtf8(caption ? caption : "") + ": " + posix::ansiToUtf8(text ? text : "");
  fprintf(stderr, "%s\n", line.c_str());
  fflush(stderr);
  return buttonAt(type & MB_TYPEMASK, (type & MB_DEFMASK) >> 8);
}

void consoleWrite(int stream, const char* text) {
  fputs(posix::ansiToUtf8(text ? text : "").c_str(), stream == 2 ? stderr : stdout);
}

void consoleWriteColoured(int stream, const char* text, uint32_t rgb) {
  FILE* out = stream == 2 ? stderr : stdout;
  if (!isatty(fileno(out))) return consoleWrite(stream, text);
  char start[32];
  snprintf(start, sizeof start, "\033[38;2;%u;%u;%um", rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
  fputs(start, out);
  consoleWrite(stream, text);
  fputs("\033[0m", out);
}

int argumentToAnsi(const char* argument, char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  std::string ansi = posix::utf8ToAnsi(argument ? argument : "");
  if (ansi.size() >= outSize) {
    out[0] = '\0';
    return kErrInvalid;
  }
  memcpy(out, ansi.c_str(), ansi.size() + 1);
  return kOk;
}

}  // namespace platform
