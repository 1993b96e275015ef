/* The zip engine's interface: one command record, ZIPCOMMAND, and one entry point,
 * zipExecute, which runs the whole operation synchronously on the calling thread and
 * returns 0 or an error code (ZIP_ERR_...). The caller owns the record; the engine
 * copies it at the start of a call and never writes into it.
 *
 * The record begins with its own size, which selects one of four generations (148,
 * 160, 188 and 220 bytes in the 32-bit layout; in a 64-bit build the sizes of the same
 * prefixes, ZIPCOMMAND_SIZE_GEN1..4). Fields a generation lacks count as zero.
 * Strings are zero-terminated ANSI; "flag" fields are 0 (off) or non-zero (on).
 *
 * Lifecycle: zipEngineStartup once per process, zipEngineAttachThread on each thread
 * that calls the engine (a thread without a context gets one on its first call),
 * zipEngineDetachThread and zipEngineShutdown at the end. They answer 1 or 0. */
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/common/callbacks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Function codes. */
enum {
  ZIP_FRESHEN = 1,   /* replace entries whose file is newer; add nothing new */
  ZIP_DELETE = 2,    /* delete the entries matching the item list */
  ZIP_UPDATE = 3,    /* add new files and replace entries whose file is newer */
  ZIP_ADD = 4,       /* add every file, replacing entries of the same name */
  ZIP_ADD_5 = 5,     /* processed as ZIP_ADD */
  ZIP_MEMTOMEM = 6,  /* compress a memory block into memory */
  ZIP_MEMTOFILE = 7  /* one entry whose data comes from lpCallbackStruct */
};

/* Compression factors (compFactor, taken within 0..19): 0 stores every file, 1..9
   deflate at that level, 10..19 ask for Deflate64 at the factor less 10. At the best
   level the store-suffix list is dropped. */
enum {
  ZIP_FACTOR_BEST = 9,
  ZIP_FACTOR_DEFLATE64 = 10,
  ZIP_FACTOR_MAX = 19
};

/* wZipSubOptions bits. */
enum {
  ZSO_RELATIVE_PATHS = 0x0001,    /* names relative to the directory of their item */
  ZSO_MINOR_CANCEL = 0x0002,      /* the minor status callback may cancel */
  ZSO_EXTERNAL_PROGRESS = 0x0004, /* drive the external progress program */
  ZSO_ACTIVITY_LOG = 0x0100,      /* write the activity log */
  ZSO_ANSI_NAMES = 0x0800,        /* keep names ANSI, made by an NTFS host */
  ZSO_NO_MESSAGE_PUMP = 0x4000    /* do not empty the thread's message queue */
};

/* Error codes returned by zipExecute. */
enum {
  ZIP_ERR_OK = 0,
  ZIP_ERR_BUSY = 1,            /* "Busy, can't re-enter now" */
  ZIP_ERR_EOF = 2,             /* "Unexpected end of Zip file" */
  ZIP_ERR_FORMAT = 3,          /* "Zip file structure invalid" */
  ZIP_ERR_MEMORY = 4,          /* "Out of memory" */
  ZIP_ERR_LOGIC = 5,           /* "Internal logic error" */
  ZIP_ERR_BIG = 6,             /* "Entry too big to split" */
  ZIP_ERR_NOTE = 7,            /* "Invalid comment format" */
  ZIP_ERR_TEST = 8,            /* "Zip file invalid or insufficient memory" */
  ZIP_ERR_ABORT = 9,           /* "Operation interrupted by application" */
  ZIP_ERR_TEMP = 10,           /* "Temporary file failure" */
  ZIP_ERR_READ = 11,           /* "Input file read failure" */
  ZIP_ERR_NONE = 12,           /* "Nothing to do!" */
  ZIP_ERR_NAME = 13,           /* "Missing or empty Zip file" */
  ZIP_ERR_WRITE = 14,          /* "Output file write failure, possible disk full" */
  ZIP_ERR_CREATE = 15,         /* "Could not create output file" */
  ZIP_ERR_PARMS = 16,          /* "Invalid control parameters" */
  ZIP_ERR_INCOMPLETE = 17,     /* "Could not complete operation" */
  ZIP_ERR_OPEN = 18,           /* "File not found or no read permission" */
  ZIP_ERR_MEDIA = 19,          /* "Media Error Encountered" */
  ZIP_ERR_MVPARMS = 20,        /* "Invalid Multi-Volume control parameters" */
  ZIP_ERR_MVUSAGE = 21         /* "Improper use of Multi-Volume Zip file" */
};

typedef struct ZIPCOMMAND {
  uint32_t structSize;               /* size of the generation the caller built */
  int32_t Function;                  /* ZIP_FRESHEN .. ZIP_MEMTOFILE */
  const char* lpszZIPFile;           /* archive to create or modify */
  const char* lpszItemList;          /* blank-separated file specifications, quotes allowed */
  StatusCallback lpMajorStatus;
  void* lpMajorUserData;
  StatusCallback lpMinorStatus;
  void* lpMinorUserData;
  int32_t dosifyFlag;                /* bit 0: upper-case names, made by MS-DOS */
  int32_t recurseFlag;               /* descend into subdirectories */
  int32_t compFactor;                /* 0..19: 0 store, 1..9 deflate level, 10..19 Deflate64 */
  int32_t quietFlag;                 /* no message boxes */
  int32_t pathForTempFlag;           /* temporary archive in lpszTempPath */
  const char* lpszTempPath;
  int32_t fixFlag;
  int32_t fixHarderFlag;
  int32_t includeVolumeFlag;
  int32_t deleteOriginalFlag;
  int32_t growExistingFlag;
  int32_t noDirectoryNamesFlag;      /* store only the last name component */
  int32_t convertLFtoCRLFFlag;
  int32_t addCommentFlag;
  const char* lpszComment;
  int32_t afterDateFlag;
  const char* lpszDate;              /* MMDDYY */
  int32_t oldAsLatestFlag;
  int32_t includeOnlyFollowingFlag;
  const char* lpszIncludeFollowing;
  int32_t excludeFollowingFlag;
  const char* lpszExludeFollowing;
  int32_t noDirectoryEntriesFlag;    /* no entries for directories */
  int32_t includeSysHiddenFlag;      /* also hidden and system files */
  int32_t dontCompressTheseSuffixesFlag;
  const char* lpszStoreSuffixes;     /* ".Z:.zip:..." */
  int32_t diagnosticLogFlag;         /* append this call to the diagnostic log */
  int32_t encryptFlag;
  const char* lpszEncryptCode;       /* generation 1 ends here */
  MessageDisplayCallback lpMessageDisplay;
  void* lpMessageDisplayData;
  uint16_t wMultiVolControl;
  uint16_t wZipSubOptions;           /* generation 2 ends here */
  void* lpCallbackStruct;
  int32_t lResv2;
  void* lpRenameProc;
  void* lpRenameUserData;
  const char* lpszExtProgTitle;      /* null: "Compress Progress" */
  void* lpMemBlock;
  int32_t lMemBlockSize;             /* generation 3 ends here */
  int32_t LargeZIPFilesFlag;
  uint32_t* pulFileSizeArray;
  int32_t lZipSubOptions2;
  int32_t lMemBlockSizeH;
  void* lpRenameProcEX;
  int32_t lResv6;
  int32_t lResv7;
  int32_t lResv8;                    /* generation 4 ends here */
} ZIPCOMMAND;

/* The four accepted sizes: each generation's last field ends there. */
#define ZIPCOMMAND_END_OF(field) (offsetof(ZIPCOMMAND, field) + sizeof(((ZIPCOMMAND*)0)->field))
#define ZIPCOMMAND_SIZE_GEN1 ZIPCOMMAND_END_OF(lpszEncryptCode)
#define ZIPCOMMAND_SIZE_GEN2 ZIPCOMMAND_END_OF(wZipSubOptions)
#define ZIPCOMMAND_SIZE_GEN3 ZIPCOMMAND_END_OF(lMemBlockSize)
#define ZIPCOMMAND_SIZE_GEN4 ZIPCOMMAND_END_OF(lResv8)

/* Process start-up with the module handle: 1 (also when already started). */
int zipEngineStartup(void* module);
/* A fresh context for the calling thread: 1, or 0 when not started or out of memory. */
int zipEngineAttachThread(void);
/* Frees the calling thread's context (and the entry list it keeps): 1 if there was one;
 * 0 also when called from inside a running call on that thread. */
int zipEngineDetachThread(void);
/* Ends the process-wide part: 1. */
int zipEngineShutdown(void);
/* Runs one command; 0 or a ZIP_ERR_ code. */
int32_t zipExecute(const ZIPCOMMAND* command);

#ifdef __cplusplus
}

#if defined(_WIN32) && defined(__i386__)
static_assert(ZIPCOMMAND_SIZE_GEN1 == 148, "generation 1 record");
static_assert(ZIPCOMMAND_SIZE_GEN2 == 160, "generation 2 record");
static_assert(ZIPCOMMAND_SIZE_GEN3 == 188, "generation 3 record");
static_assert(ZIPCOMMAND_SIZE_GEN4 == 220, "generation 4 record");
static_assert(sizeof(ZIPCOMMAND) == 220, "whole record");
#endif
#endif
