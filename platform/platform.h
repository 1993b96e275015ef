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
// Linux specifics: attributes are those Wine reports (a file is kAttrArchive, a
// directory kAttrDirectory, plus kAttrReadOnly when the owner may not write, plus
// kAttrHidden when the name starts with "."). Sharing is not enforced.
// On both sides a read-only file cannot be opened for writing, copied or moved
// onto, nor deleted, whoever runs the program (root on Linux, or Wine run by root,
// would be let through).
// Names no Windows file can have ("*", "?", "\"", "<", ">", "|", control characters)
// give kErrInvalid on both sides; so does ":" after the drive on Linux (on Windows
// it names an NTFS stream).
//
// Calls return 0 on success or a negative PlatformError. No call throws; the code
// compiles without exceptions (the installer links it). A buffer too small for a
// result gives kErrInvalid (and an empty string when it holds one character).
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace platform {

enum PlatformError {
  kOk = 0,
  kErrNotFound = -1,      // file or path does not exist
  kErrAccess = -2,        // permission denied, read-only, a directory, or not empty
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
// Enforced on Windows (a refused open gives kErrSharing); not enforced on Linux.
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
// Null times stay as they are. Needs a handle opened for writing (kErrAccess otherwise);
// Linux keeps no creation time and ignores it.
int fileSetTimes(File* f, const FileTime* creation, const FileTime* access, const FileTime* write);
int fileClose(File* f);  // also flushes; a failed flush reports its error

// ---- whole files and names ----------------------------------------------
int fileAttributes(const char* path, uint32_t* attributes);
// Linux honours only kAttrReadOnly (clears or sets the write permissions).
int fileSetAttributes(const char* path, uint32_t attributes);
// Any of the outputs may be null.
int fileInfo(const char* path, uint64_t* size, FileTime* lastWriteUtc, uint32_t* attributes);
int fileDelete(const char* path);                            // kErrAccess when read-only
// Fails with kErrExists when `to` exists, unless `to` names `from` itself in another
// case (a change of case only).
int fileRename(const char* from, const char* to);
// Moves `from` onto `to`, replacing `to` when it exists, in one step where the
// system allows (a safe save: the old file stays whole until the new one takes its
// place). kErrAccess when `to` is read-only or a directory.
int fileReplace(const char* from, const char* to);
// As CopyFileA: a failed copy leaves no partial target; copying a file onto itself
// fails (kErrSharing) and keeps it. Linux copies the bytes, the permissions and the
// modification time.
int fileCopy(const char* from, const char* to, bool failIfExists);
int directoryCreate(const char* path);                       // one level
int directoryRemove(const char* path);                       // must be empty (kErrAccess)

// ---- what a path names on the disk ----------------------------------------
// The same file or directory has one identity whichever name, symbolic link or
// junction leads to it: device and inode on Linux, volume serial number and file
// index on Windows.
struct FileIdentity {
  uint64_t volume;
  uint64_t index;
};
inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.index == b.index;
}
// The identity of an existing file or directory (links followed).
int fileIdentity(const char* path, FileIdentity* out);
// The full path with every link and junction on the way followed, so that two paths
// to one place compare equal as text (without regard to case): the longest part of the
// path that exists as the system resolves it, the rest as written. Windows without
// GetFinalPathNameByHandle (before Vista) gives the full path unresolved.
int finalPath(const char* path, char* out, size_t outSize);

// ---- directory search -----------------------------------------------------
// pattern: a directory and a wildcard name ("C:\src\*.*", "dir\*.txt") with the
// system's wildcard rules, case-insensitive: "*" any run, "?" one character, "*.*"
// every name (dot or not), a trailing "." also an empty extension ("*." the names
// without a dot). Entries come in the order Windows lists an NTFS folder (by name,
// the upper-cased names compared as numbers); "." and ".." are never returned.
// Linux lists names the ANSI code page cannot hold with "?" in their place and
// does not match the short 8.3 names Windows may also match.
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
// Full path of a path relative to the current directory, made without looking at
// the disk: "/" becomes "\", "." and ".." are resolved. On Linux the result is a
// Windows path on drive Z: ("Z:\home\me\x.isf").
int fullPath(const char* path, char* out, size_t outSize);
int modulePath(char* out, size_t outSize);      // the running program, as a Windows path
int temporaryDirectory(char* out, size_t outSize);  // ends with a backslash
// The Windows directory (GetWindowsDirectoryA), without a final backslash. Linux has
// none: the temporary directory stands in for it (also without the backslash).
int windowsDirectory(char* out, size_t outSize);
// The calling thread's id (GetCurrentThreadId; on Linux the kernel's thread id).
uint32_t currentThreadId();
// The user-interface language of the user: 9 English, 12 French (Windows primary ids).
// Linux: 12 when the first set of LC_ALL, LC_MESSAGES, LANG starts with "fr".
int userLanguage();

// ---- the running system ---------------------------------------------------
// The system's version as GetVersionExA gives it: platform 1 the Windows 95 family,
// 2 the NT family. Linux answers as Windows XP does (2, 5.1), so that native runs
// are the same everywhere.
struct SystemVersion {
  uint32_t platformId;
  uint32_t major;
  uint32_t minor;
};
int systemVersion(SystemVersion* out);
// The user's default locale id (GetUserDefaultLCID; the primary language is its low
// 10 bits). Linux: the locale of the first set of LC_ALL, LC_MESSAGES, LANG for the
// languages the installer knows ("fr" 0x040c, "es", "de", "sv", "it", "zh", "ja"),
// else 0x0409 (English, United States).
uint32_t userDefaultLocale();
// The program files folder (the shell's CSIDL_PROGRAM_FILES), as the shell gives it;
// an empty text when the shell knows none. Linux: "C:\Program Files".
int programFilesDirectory(char* out, size_t outSize);

// ---- code pages -----------------------------------------------------------
// In-place conversion between the ANSI and OEM code pages (1252 and 850 on Linux).
// A character the other page lacks becomes its best fit as Windows chooses it
// ("\x8a" S-caron becomes "S", a box-drawing line "+", "-" or "\xa6"), or "?".
void ansiToOem(char* text);
void oemToAnsi(char* text);

// ---- user interface -------------------------------------------------------
// Dispatches the calling thread's pending window messages (no-op on Linux).
void pumpMessages();
// A modal message box; type uses MB_* values, the answer is an ID* value. It belongs to
// owner (an HWND), or when that is null to the calling thread's active window. On Linux
// "caption: text" goes to stderr and the answer is the box's default button.
int messageBox(const char* text, const char* caption, unsigned type, void* owner = nullptr);
// Writes ANSI text to the standard output (stream 1) or error stream (2) of a console
// program: as it stands on Windows, as UTF-8 on Linux, where terminals expect it.
void consoleWrite(int stream, const char* text);
// consoleWrite in a colour (0x00BBGGRR, as Windows' RGB) when the stream is a terminal
// (the console's nearest colour on Windows, an escape sequence on Linux), plain otherwise.
void consoleWriteColoured(int stream, const char* text, uint32_t rgb);
// A command-line argument of a console program in the ANSI code page: as it stands
// on Windows; on Linux, where arguments are UTF-8, converted ("?" for a character
// 1252 lacks). kErrInvalid when out is too small.
int argumentToAnsi(const char* argument, char* out, size_t outSize);
// The full Windows path of a command-line path argument: argumentToAnsi, then fullPath.
int argumentFullPath(const char* argument, char* out, size_t outSize);

}  // namespace platform

// Message-box styles and answers with their Windows values, for code that does not
// include <windows.h>. Either header may come first: these stand back when it did.
#ifndef MB_OK
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_CANCELTRYCONTINUE 0x00000006
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONASTERISK 0x00000040
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFBUTTON4 0x00000300
#define MB_APPLMODAL 0x00000000
#define MB_SYSTEMMODAL 0x00001000
#define MB_TASKMODAL 0x00002000
#define MB_SETFOREGROUND 0x00010000
#define MB_TOPMOST 0x00040000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define MB_DEFMASK 0x00000F00
#endif
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11
#endif
