/*
 * Routes engine messages to the caller's callback or else to a message box, and pumps the message
 * queue after each exchange. A callback's answer counts only when the box style could have given
 * it. Status reports go through the same pumping, and two helpers turn done and total counts into
 * percentages without overflowing.
 */
#include "archive/common/message_display.h"

#include "archive/common/path_text.h"
#include "archive/common/questions.h"
#include "platform/platform.h"

namespace archive {

bool answerFitsStyle(int32_t answer, uint32_t style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return false;
  }
}

int32_t showMessage(const MessageDisplay& display, uint32_t type, uint32_t style, int32_t param1,
                    int32_t param2, const char* text, const char* caption) {
  char buffer[kMessageTextSize];
  copyText(text, buffer, sizeof buffer);
  if (display.callback) {
    int32_t answer = display.callback(type, style, param1, param2, buffer, caption ? caption : "",
                                      display.userData);
    pump(display);
    // An answer the style's buttons could not give, such as IDYES for MB_OKCANCEL, counts as no
    // answer, and the box is shown instead.
    if (answerFitsStyle(answer, style)) return answer;
    // The callback's own text stays out of the fallback box.
    copyText(text, buffer, sizeof buffer);
  }
  // The volume-ready notice returns -1 quietly when no usable answer came, rather than opening a
  // box.
  if (type == kMessageFileReady) return -1;
  int32_t answer = questions().messageBox(questionOwner(), buffer, caption ? caption : "",
                                          style | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
  pump(display);
  return answer;
}

void lookupText(const MessageDisplay& display, int32_t key, const char* text, char* buffer) {
  copyText(text, buffer, kMessageTextSize);
  if (!display.callback) return;
  display.callback(kMessageTextLookup, 0, key, 0, buffer, "", display.userData);
  // The callback may fill the buffer without a terminator, so the last byte is forced to zero.
  buffer[kMessageTextSize - 1] = '\0';
}

void pump(const MessageDisplay& display) {
  if (display.pump) platform::pumpMessages();
}

bool reportStatus(StatusCallback callback, void* userData, const char* text, uint32_t percent,
                  int convention, const MessageDisplay& display) {
  bool cancel = false;
  // Under conventions below 200 a nonzero answer is ignored, so those callers cannot cancel.
  if (callback) cancel = callback(text ? text : "", percent, userData) != 0 && convention >= 200;
  pump(display);
  return cancel;
}

uint32_t majorPercent(uint32_t done, uint32_t total) {
  if (total == 0) return 0;
  // done * 100 would overflow 32 bits for large totals.
  uint32_t percent = total > 100000 ? done / (total / 100) : done * 100 / total;
  return percent > 100 ? 100 : percent;
}

uint32_t minorPercent(uint64_t done, uint64_t total) {
  if (total == 0) return 0;
  // Past 2^57 bytes the product would overflow; divide first there.
  uint64_t percent = done < (UINT64_MAX / 100) ? done * 100 / total : done / (total / 100);
  // When done exceeds total, for example 300 of 200, the result would be 150, so it is capped at
  // 100.
  return percent > 100 ? 100 : static_cast<uint32_t>(percent);
}

}  // namespace archive
