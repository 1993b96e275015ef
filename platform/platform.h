// The one seam to the operating system. Everything the engines need from Windows or
// Linux goes through here; nothing else includes <windows.h> outside the dialogs.
//
// Paths are Windows paths in the ANSI code page ("C:\dir\file", "\\server\share\f",
// "dir\file"); "/" is accepted as a separator. On Linux they map as Wine maps them:
// drive Z: is the root of the file system ("Z:\home\me" is /home/me), a path rooted
// without a drive ("\home\me") is on Z:, a relative path is relative to the current
// directory; components are matched case-insensitively when no exact match exists;
// names are converted between the ANSI code page (1252) and the UTF-8 of the file
// system. Other drives and network paths do not exist on Linux.
//
// Calls return 0 on success or a negative PlatformError. No call throws; the code
// compiles without exceptions (the installer links it).
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace platform {

enum PlatformError {
  kOk = 0,
  kErrNotFound = -1,      // file or path does not exist
  kErrAccess = -2,        // permission denied, read-only, or a directory
  kErrSharing = -3,       // another open handle refuses the access (Windows)
  kErrExists = -4,        // creating something that is already there
  kErrDiskFull = -5,      // no space left on the device
  kErrInvalid = -6,       // bad argument, name or handle
  kErrNoMemory = -7,
  kErrOther = -8,         // anything else the system reported
};

// A Windows FILETIME: 100-nanosecond intervals since 1601-01-01, low half first.
struct FileTime {
  uint32_t low;
  uint32_t high;
};

// File attributes with their Windows values.
enum : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
};

constexpr int kMaxPath = 260;

// ---- files ----------------------------------------------------------------
struct File;  // opaque

enum OpenMode {
  kOpenRead,         // existing file, read only
  kOpenWrite,        // create or truncate, write only
  kOpenReadWrite,    // existing file, read and write
  kOpenCreateNew,    // create, fail with kErrExists when present; read and write
};
enum Sharing {
  kShareNone,        // no other handle may open the file while this one is open
  kShareRead,        // others may read
  kShareAll,         // others may read, write and delete
};
enum SeekFrom { kSeekSet, kSeekCur, kSeekEnd };

int fileOpen(const char* path, OpenMode mode, Sharing sharing, File** out);
// Reads up to size bytes; *got receives what was read (0 at the end of the file).
int fileRead(File* f, void* buffer, size_t size, size_t* got);
// Writes all size bytes or fails (kErrDiskFull when the device is full).
int fileWrite(File* f, const void* buffer, size_t size);
int fileSeek(File* f, int64_t offset, SeekFrom from, uint64_t* position);
int fileSize(File* f, uint64_t* size);
int fileLastWriteTime(File* f, FileTime* utc);
int fileSetTimes(File* f, const FileTime* creation, const FileTime* access, const FileTime* write);
int fileClose(File* f);  // also flushes; a failed flush reports its error

// ---- whole files and names ----------------------------------------------
int fileAttributes(const char* path, uint32_t* attributes);
int fileSetAttributes(const char* path, uint32_t attributes);
int fileInfo(const char* path, uint64_t* size, FileTime* lastWriteUtc, uint32_t* attributes);
int fileDelete(const char* path);
int fileRename(const char* from, const char* to);           // fails when `to` exists
int fileCopy(const char* from, const char* to, bool failIfExists);
int directoryCreate(const char* path);                       // one level
int directoryRemove(const char* path);                       // must be empty

// ---- directory search -----------------------------------------------------
// pattern: a directory and a wildcard name ("C:\src\*.*", "dir\*.txt") with the
// system's wildcard rules ("*.*" matches every name, "?" one character).
// Entries come in the order Windows lists an NTFS folder: by name, case-insensitively;
// "." and ".." are never returned.
struct FindData {
  char name[kMaxPath];   // ANSI
  uint32_t attributes;
  uint64_t size;
  FileTime lastWrite;    // UTC
};
struct Find;  // opaque
int findFirst(const char* pattern, FindData* data, Find** out);  // kErrNotFound when none
int findNext(Find* find, FindData* data);                        // kErrNotFound at the end
void findClose(Find* find);

// ---- time -----------------------------------------------------------------
// Local time as Windows' FileTimeToLocalFileTime gives it: UTC plus the current bias
// (the bias of now, not of the file's date).
FileTime toLocalFileTime(FileTime utc);
FileTime toUtcFileTime(FileTime local);
FileTime currentFileTime();  // UTC

// ---- locations ------------------------------------------------------------
// Full path of a path relative to the current directory. On Linux the result is a
// Windows path on drive Z: ("Z:\home\me\x.isf").
int fullPath(const char* path, char* out, size_t outSize);
int modulePath(char* out, size_t outSize);      // the running program, as a Windows path
int temporaryDirectory(char* out, size_t outSize);  // ends with a backslash
// The user-interface language of the user: 9 English, 12 French (Windows primary ids).
int userLanguage();

// ---- code pages -----------------------------------------------------------
// In-place conversion between the ANSI and OEM code pages (1252 and 850 on Linux).
void ansiToOem(char* text);
void oemToAnsi(char* text);

// ---- user interface -------------------------------------------------------
// Dispatches the calling thread's pending window messages (no-op on Linux).
void pumpMessages();
// A modal message box; type uses MB_* values. On Linux the text goes to stderr and
// the answer is the box's default button.
int messageBox(const char* text, const char* caption, unsigned type);

}  // namespace platform
