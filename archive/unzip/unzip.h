// The unzip engine's interface: one command record, UNZIPCMDSTRUCT, and one entry
// point, unzipExecute, which runs the command synchronously on the calling thread and
// returns an error code (0 success; the codes are listed below).
//
// The record begins with its own size, which selects one of four generations (100,
// 110, 142 and 170 bytes in the packed 32-bit layout; UNZIP_GENERATION_SIZE_n give
// the sizes of this build); fields a generation lacks count as zero. The engine works
// on a copy and writes returnCount back at the end of the call; zInfo is filled in
// place. Paths are Windows paths in the ANSI code page.
//
// Life cycle: unzipEngineStartup once per process, unzipEngineAttachThread on each
// thread that calls (a thread without a context gets one on its first call),
// unzipEngineDetachThread and unzipEngineShutdown at the end. Each answers 1 on
// success, 0 on failure.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/common/callbacks.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

// Filled by UNZIP_GETINFOBYINDEX.
typedef struct ZipItemInfo {
  uint16_t index;  // member number, from 0 in central directory order
  uint32_t uncompressedSize;
  uint32_t compressedSize;
  uint16_t method;
  uint16_t flags;       // general purpose flags
  uint16_t folderFlag;  // 1 when the stored name contains "/"
  uint32_t crc;
  char dateTime[18];    // "%02u/%02u/%02u  %02u:%02u": month, day, year, hour, minute
  char name[260];       // as stored, OEM converted to ANSI, "/" separators
  uint32_t attributes;  // external & 0x7FFF, + 0x8000 encrypted, + 0x10000 not 8.3
  uint32_t seconds;     // the DOS time's seconds (even)
  uint32_t reserved;    // 0
} ZipItemInfo;

typedef struct UNZIPCMDSTRUCT {
  uint32_t structSize;  // size of the caller's generation, in bytes
  int32_t Function;     // UNZIP_COUNTALL ... (below)
  const char* lpszZIPFile;
  ZipItemInfo* zInfo;
  const char* lpszFilespec;     // names or patterns separated by blanks, optionally quoted
  int32_t index;                // member number, -1 for none
  const char* lpszDestination;  // must begin with "X:" or "\\"
  int32_t freshenFlag;
  int32_t updateFlag;
  int32_t overWriteFlag;
  int32_t quietFlag;
  int32_t testFlag;
  int32_t noDirectoryNamesFlag;
  int32_t recurseFlag;
  int32_t noDirectoryItemsFlag;
  StatusCallback lpMinorStatus;
  void* lpMinorUserData;
  StatusCallback lpMajorStatus;
  void* lpMajorUserData;
  int32_t returnCount;  // result of the counting functions and of extraction
  char* lpszReturnString;
  int32_t diagnosticFlag;  // non-zero: append this call to the diagnostic log
  int32_t lResv1;
  int32_t decryptFlag;
  const char* lpszDecryptCode;  // end of generation 1
  MessageDisplayCallback lpMessageDisplay;
  void* lpMessageDisplayData;
  uint16_t wUnzipSubOptions;  // end of generation 2
  void* lpCallbackStruct;
  int32_t lResv2;
  void* lpRenameProc;
  void* lpRenameUserData;
  const char* lpszExtProgTitle;
  void* lpMemBlock;
  int32_t lMemBlockSize;
  int32_t lStartingOffset;  // end of generation 3
  void* pZipInfoEx;
  int32_t lUnZipSubOptions2;
  int32_t lMemBlockSizeH;
  int32_t lStartingOffsetH;
  void* lpRenameProcEX;
  int32_t lResv7;
  int32_t lResv8;  // end of generation 4
} UNZIPCMDSTRUCT;

#pragma pack(pop)

// The sizes of the four generations in this build (100, 110, 142, 170 in 32 bits).
#define UNZIP_GENERATION_END(field) (offsetof(UNZIPCMDSTRUCT, field) + sizeof(((UNZIPCMDSTRUCT*)0)->field))
#define UNZIP_GENERATION_SIZE_1 UNZIP_GENERATION_END(lpszDecryptCode)
#define UNZIP_GENERATION_SIZE_2 UNZIP_GENERATION_END(wUnzipSubOptions)
#define UNZIP_GENERATION_SIZE_3 UNZIP_GENERATION_END(lStartingOffset)
#define UNZIP_GENERATION_SIZE_4 UNZIP_GENERATION_END(lResv8)

// Function codes. The installer uses 1, 3, 7 and 8; the others answer 42 or 47.
enum {
  UNZIP_COUNTALL = 1,
  UNZIP_LISTING = 2,
  UNZIP_COUNTMATCHING = 3,
  UNZIP_GETNEXTMATCH = 4,
  UNZIP_GETINFOBYINDEX = 7,
  UNZIP_EXTRACT = 8,
  UNZIP_FILETOMEM = 9,
};

// wUnzipSubOptions bits.
enum {
  UNZIP_REPLACE_READONLY = 0x0001,  // clear read-only and delete before creating
  UNZIP_ONLY_8_3_NAMES = 0x0010,    // count and index only plain 8.3 names
  UNZIP_KEEP_PARTIAL = 0x0040,      // keep a partly written file after an error
  UNZIP_ANSI_NAMES = 0x0800,        // names in the archive are ANSI already
};

// Answers a message display callback may give to the overwrite question, besides
// IDYES, IDNO and IDCANCEL (generation 3 and later).
enum { UNZIP_ANSWER_YES_TO_ALL = 100, UNZIP_ANSWER_RENAME = 101 };

// Error codes; each has its text (unzipErrorText), which a caller's text lookup sees
// under the key UNZIP_ERROR_TEXT_KEY + code.
enum { UNZIP_ERROR_TEXT_KEY = 256 };
enum {
  UNZIP_OK = 0,
  UNZIP_END_OF_FILE = 2,
  UNZIP_BAD_STRUCTURE = 3,
  UNZIP_NO_MEMORY = 4,
  UNZIP_NO_MEMORY_ALT = 5,  // a second code with the same text; this engine returns 4
  UNZIP_NOT_FOUND = 9,
  UNZIP_NO_FILES = 11,
  UNZIP_BAD_INDEX = 25,
  UNZIP_MULTI_DISK = 26,
  UNZIP_CREATE_FAILED = 28,
  UNZIP_OPEN_FAILED = 29,
  UNZIP_BAD_CRC = 39,
  UNZIP_APP_CANCELLED = 40,
  UNZIP_ENCRYPTED = 41,
  UNZIP_UNKNOWN_METHOD = 42,
  UNZIP_BAD_KEY = 44,
  UNZIP_BUSY = 45,
  UNZIP_VOLUME_LABEL = 46,
  UNZIP_SYNTAX = 47,
  UNZIP_USER_CANCELLED = 48,
  UNZIP_SKIPPED = 49,
  UNZIP_DISK_FULL = 50,
};

int unzipEngineStartup(void* module);
int unzipEngineAttachThread(void);
int unzipEngineDetachThread(void);
int unzipEngineShutdown(void);

int32_t unzipExecute(UNZIPCMDSTRUCT* command);

// unzipExecute for a program that gives every answer in advance (the installer): the
// call runs as a quiet one whatever quietFlag says, shows no message and asks no
// question (an existing target without overWriteFlag is skipped), ignores
// diagnosticFlag and the message callback, and returns the same codes. Status
// callbacks are called as usual. A program calling only this one does not link the
// engine's log, boxes and dialogs.
int32_t unzipExecuteSilently(UNZIPCMDSTRUCT* command);

// The text of an error code ("-" for codes without one).
const char* unzipErrorText(int32_t code);

#ifdef __cplusplus
}
#endif
