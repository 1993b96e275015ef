// The callbacks both archive engines call, as their command records declare them.
// They run synchronously on the thread that called the engine, inside the call.
#pragma once
#include <stdint.h>

// The calling convention of callbacks in 32-bit Windows records.
#if defined(_WIN32) && defined(__i386__)
#define ARCHIVE_CALLBACK __stdcall
#else
#define ARCHIVE_CALLBACK
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Progress: the item text, a percent 0..100 and the caller's user data. A non-zero
// answer asks to cancel; the engines honour it from callback convention 200 on.
typedef int32_t(ARCHIVE_CALLBACK* StatusCallback)(const char* itemText, uint32_t percent, void* userData);

// Message display: message type, message box style (MB_*), two parameters, the text,
// the caption and the user data. The answer is what a message box would answer
// (IDOK 1 ... IDNO 7). For type 13 (text lookup) the text is a 2048-byte buffer the
// callback may rewrite; the answer is then ignored.
typedef int32_t(ARCHIVE_CALLBACK* MessageDisplayCallback)(uint32_t messageType, uint32_t boxStyle,
                                                          int32_t param1, int32_t param2, char* text,
                                                          const char* caption, void* userData);

#ifdef __cplusplus
}
#endif
