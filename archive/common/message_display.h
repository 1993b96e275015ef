// How an archive engine shows a message: to the caller's MessageDisplayCallback first,
// else in a message box; and how it lets its caller's window live while it works.
// Each engine has its own captions; the types and the rules are common.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/common/callbacks.h"

namespace archive {

// Message types passed to the callback.
enum MessageType : uint32_t {
  kMessageDiskRequest = 0,  // 0 and 1: disk prompts (multi-volume only)
  kMessageOverwrite = 8,    // the unzip engine asks whether to replace a file
  kMessageAlert = 10,
  kMessageError = 11,       // the final error of a call
  kMessageWarning = 12,
  kMessageTextLookup = 13,  // every text, offered for replacement
  kMessageFileReady = 14,   // a spanned volume is complete: no box without callback
  kMessageSkipping = 16,
};

// Size of the buffer a callback may rewrite (type 13) and of any shown text.
constexpr size_t kMessageTextSize = 2048;

// Where a call's messages go, from its command record.
struct MessageDisplay {
  MessageDisplayCallback callback = nullptr;
  void* userData = nullptr;
  bool pump = true;  // empty the thread's message queue after a box or a callback
};

// Whether a message box of `style` could have given `answer` (OK for MB_OK; OK or
// Cancel; Abort, Retry or Ignore; Yes, No or Cancel; Yes or No; Retry or Cancel).
bool answerFitsStyle(int32_t answer, uint32_t style);

// Shows one message and returns the answer. The callback is asked first; its answer
// is taken when the style's buttons could give it. Otherwise the process's questions
// (questions.h) get a message box with the style plus task-modal, set-foreground and
// topmost, for the question owner, and the queue is pumped; for kMessageFileReady no
// box is shown and the answer is -1. The text is cut to kMessageTextSize - 1 bytes;
// the callback gets a copy.
int32_t showMessage(const MessageDisplay& display, uint32_t type, uint32_t style, int32_t param1,
                    int32_t param2, const char* text, const char* caption);

// The text lookup: copies `text` into buffer (kMessageTextSize bytes) and, when there
// is a callback, passes it as type 13 with style 0 and `key` as parameter 1, so that
// the caller may replace it. The buffer always ends up zero-terminated.
void lookupText(const MessageDisplay& display, int32_t key, const char* text, char* buffer);

// Empties the thread's message queue when the display allows it (platform::pumpMessages).
void pump(const MessageDisplay& display);

// Calls a status callback (if any) and pumps. True when the answer asks to cancel and
// the caller's callback convention (100, 200, 300, 500) lets it: 200 and later.
bool reportStatus(StatusCallback callback, void* userData, const char* text, uint32_t percent,
                  int convention, const MessageDisplay& display);

// Percent rules. Major: 32-bit totals, done*100/total, as done/(total/100) above
// 100000; minor: 64-bit arithmetic. Both capped at 100, 0 when total is 0.
uint32_t majorPercent(uint32_t done, uint32_t total);
uint32_t minorPercent(uint64_t done, uint64_t total);

}  // namespace archive
