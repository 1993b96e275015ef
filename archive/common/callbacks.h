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

// Callback conventions, one for each record generation, 1 to 4. From the second on a
// status callback's answer can cancel; from the third on the unzip engine's overwrite
// question may also be answered Yes to All or Rename.
enum {
  ARCHIVE_CONVENTION_1 = 100,
  ARCHIVE_CONVENTION_2 = 200,
  ARCHIVE_CONVENTION_3 = 300,
  ARCHIVE_CONVENTION_4 = 500,
};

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

namespace archive {

// The callback convention of a record of `size` bytes, given the sizes of the four
// generations of that record; 0 when the size is none of them.
inline int conventionOfSize(uint32_t size, const uint32_t (&generationSizes)[4]) {
  static const int kConventions[4] = {ARCHIVE_CONVENTION_1, ARCHIVE_CONVENTION_2, ARCHIVE_CONVENTION_3,
                                      ARCHIVE_CONVENTION_4};
  for (int i = 0; i < 4; ++i)
    if (size == generationSizes[i]) return kConventions[i];
  return 0;
}

}  // namespace archive
#endif
