// The user interface on Windows.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The quit request belongs to the thread's own message loop: put it back.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

void consoleWrite(int stream, const char* text) {
  HANDLE handle = GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (handle != INVALID_HANDLE_VALUE && handle != nullptr && text)
    WriteFile(handle, text, lstrlenA(text), &written, nullptr);
}

void consoleWriteColoured(int stream, const char* text, uint32_t rgb) {
  HANDLE handle = GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(handle, &info)) return consoleWrite(stream, text);
  // The console has 16 colours: each channel on (half or full) or off.
  const unsigned red = rgb & 0xff, green = (rgb >> 8) & 0xff, blue = (rgb >> 16) & 0xff;
  WORD colour = (red >= 0x80 ? FOREGROUND_RED : 0) | (green >= 0x80 ? FOREGROUND_GREEN : 0) |
                (blue >= 0x80 ? FOREGROUND_BLUE : 0);
  if (red == 0xff || green == 0xff || blue == 0xff) colour |= FOREGROUND_INTENSITY;
  SetConsoleTextAttribute(handle, colour);
  consoleWrite(stream, text);
  SetConsoleTextAttribute(handle, info.wAttributes);
}

int messageBox(const char* text, const char* caption, unsigned type, void* owner) {
  // Modal to its owner; without one, to the thread's active window.
  return MessageBoxA(owner ? static_cast<HWND>(owner) : GetActiveWindow(), text, caption, type);
}

int argumentToAnsi(const char* argument, char* out, size_t outSize) {
  if (!out || outSize == 0) return kErrInvalid;
  if (!argument) argument = "";
  size_t length = static_cast<size_t>(lstrlenA(argument));
  if (length >= outSize) {
    out[0] = '\0';
    return kErrInvalid;
  }
  CopyMemory(out, argument, length + 1);
  return kOk;
}

}  // namespace platform
