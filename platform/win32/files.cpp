// Open files on Windows: a handle from CreateFileA with real sharing.
#include <windows.h>

#include <stdlib.h>

#include "platform/fault_points.h"
#include "platform/platform.h"
#include "platform/win32/errors.h"
#include "platform/win32/read_only.h"

namespace platform {

// The File is allocated with malloc in fileOpen and freed only by fileClose. writable records
// whether the mode asked for write access, which fileSetTimes checks.
struct File {
  HANDLE handle;
  bool writable;
};

namespace {

// ReadFile and WriteFile take a DWORD count.
const size_t kChunk = 1u << 30;

// kShareAll also lets other handles delete or rename the file while it is open. A value outside
// the three cases shares nothing.
DWORD shareFlags(Sharing sharing) {
  switch (sharing) {
    case kShareNone: return 0;
    case kShareRead: return FILE_SHARE_READ;
    case kShareAll: return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  }
  return 0;
}

}  // namespace

int fileOpen(const char* path, OpenMode mode, Sharing sharing, File** out) {
  if (!out) return kErrInvalid;
  *out = nullptr;
  if (!path || !*path) return kErrInvalid;
  // The defaults serve kOpenReadWrite, which opens an existing file for both reading and writing.
  // kOpenCreateNew keeps that access but fails when the file exists, and kOpenWrite creates or
  // truncates.
  DWORD access = GENERIC_READ | GENERIC_WRITE, disposition = OPEN_EXISTING;
  switch (mode) {
    case kOpenRead: access = GENERIC_READ; break;
    case kOpenWrite: access = GENERIC_WRITE, disposition = CREATE_ALWAYS; break;
    case kOpenReadWrite: break;
    case kOpenCreateNew: disposition = CREATE_NEW; break;
    default: return kErrInvalid;
  }
  if (int injected = fault::check(fault::g_open)) return injected;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (mode == kOpenWrite || mode == kOpenReadWrite) {
    // Only the writable modes look at the existing attributes. For a missing file,
    // GetFileAttributesA returns INVALID_FILE_ATTRIBUTES.
    DWORD existing = GetFileAttributesA(path);
    if (win32::isReadOnlyFile(existing)) return kErrAccess;
    // CREATE_ALWAYS refuses a hidden or system file unless asked to keep those
    // attributes: keep them, so that rewriting such a file works as on Linux.
    DWORD kept = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // look hidden and system.
    if (existing != INVALID_FILE_ATTRIBUTES && mode == kOpenWrite && kept) flags = kept;
  }
  DWORD share = shareFlags(sharing);
  HANDLE handle = CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
  // The retry happens only when delete sharing was asked for and was refused as an invalid
  // parameter. It keeps the read and write sharing.
  if (handle == INVALID_HANDLE_VALUE && (share & FILE_SHARE_DELETE) && GetLastError() == ERROR_INVALID_PARAMETER) {
    // Windows 9x knows no FILE_SHARE_DELETE.
    handle = CreateFileA(path, access, share & ~FILE_SHARE_DELETE, nullptr, disposition, flags, nullptr);
  }
  if (handle == INVALID_HANDLE_VALUE) return win32::fromLastError();
  File* file = static_cast<File*>(malloc(sizeof(File)));
  if (!file) {
    // The handle is closed when the File cannot be allocated, so a failed open holds nothing.
    CloseHandle(handle);
    return kErrNoMemory;
  }
  file->handle = handle;
  // kOpenReadWrite and kOpenCreateNew count as writable along with kOpenWrite.
  file->writable = mode != kOpenRead;
  fault::passed(fault::g_open);
  *out = file;
  return kOk;
}

int fileRead(File* f, void* buffer, size_t size, size_t* got) {
  if (got) *got = 0;
  if (!f || (!buffer && size) || !got) return kErrInvalid;
  if (int injected = fault::check(fault::g_read)) return injected;
  char* p = static_cast<char*>(buffer);
  size_t total = 0;
  while (total < size) {
    // 3 GiB is read in three calls of 1 GiB each. A read of 0 bytes means end of file, so kOk can
    // come with got below size. On an error, got still holds what was read before it.
    DWORD want = static_cast<DWORD>(size - total < kChunk ? size - total : kChunk), n = 0;
    if (!ReadFile(f->handle, p + total, want, &n, nullptr)) {
      *got = total;
      return win32::fromLastError();
    }
    if (n == 0) break;
    total += n;
  }
  fault::passed(fault::g_read);
  *got = total;
  return kOk;
}

int fileWrite(File* f, const void* buffer, size_t size) {
  if (!f || (!buffer && size)) return kErrInvalid;
  if (int injected = fault::check(fault::g_write)) return injected;
  const char* p = static_cast<const char*>(buffer);
  size_t total = 0;
  while (total < size) {
    DWORD want = static_cast<DWORD>(size - total < kChunk ? size - total : kChunk), n = 0;
    if (!WriteFile(f->handle, p + total, want, &n, nullptr)) return win32::fromLastError();
    // A write that succeeds but moves no bytes is taken as a full disk, which also keeps the loop
    // from spinning.
    if (n == 0) return kErrDiskFull;
    total += n;
  }
  fault::passed(fault::g_write);
  return kOk;
}

int fileSeek(File* f, int64_t offset, SeekFrom from, uint64_t* position) {
  if (!f) return kErrInvalid;
  if (int injected = fault::check(fault::g_seek)) return injected;
  DWORD method = from == kSeekSet ? FILE_BEGIN : from == kSeekCur ? FILE_CURRENT : FILE_END;
  // SetFilePointer, unlike SetFilePointerEx, exists on every Windows.
  LONG high = static_cast<LONG>(offset >> 32);
  // INVALID_SET_FILE_POINTER is also a valid low half of a position. The error is therefore
  // cleared first, and the call has failed only when GetLastError is set afterwards.
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(f->handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return win32::fromLastError();
  fault::passed(fault::g_seek);
  // high now holds the high half of the new position, so high 1 and low 0x10 give 0x100000010.
  if (position) *position = (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
  return kOk;
}

int fileSize(File* f, uint64_t* size) {
  if (!f || !size) return kErrInvalid;
  DWORD high = 0;
  // INVALID_FILE_SIZE is a possible low half too, so it is read as an error only when GetLastError
  // was set.
  SetLastError(NO_ERROR);
  DWORD low = GetFileSize(f->handle, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return win32::fromLastError();
  *size = (static_cast<uint64_t>(high) << 32) | low;
  return kOk;
}

int fileLastWriteTime(File* f, FileTime* utc) {
  if (!f || !utc) return kErrInvalid;
  FILETIME time;
  if (!GetFileTime(f->handle, nullptr, nullptr, &time)) return win32::fromLastError();
  utc->low = time.dwLowDateTime;
  utc->high = time.dwHighDateTime;
  return kOk;
}

int fileSetTimes(File* f, const FileTime* creation, const FileTime* access, const FileTime* write) {
  if (!f) return kErrInvalid;
  // Windows refuses a handle without write access; Wine lets it pass.
  if (!f->writable) return kErrAccess;
  // Only the given times are passed. A null entry leaves that time unchanged.
  FILETIME times[3];
  const FileTime* given[3] = {creation, access, write};
  const FILETIME* pass[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < 3; ++i) {
    if (!given[i]) continue;
    times[i].dwLowDateTime = given[i]->low;
    times[i].dwHighDateTime = given[i]->high;
    pass[i] = &times[i];
  }
  if (!SetFileTime(f->handle, pass[0], pass[1], pass[2])) return win32::fromLastError();
  return kOk;
}

int fileClose(File* f) {
  if (!f) return kErrInvalid;
  // The handle is closed and f is freed whatever fault::check returns, so f is gone after any
  // result. An injected failure is returned ahead of the real one.
  const int injected = fault::check(fault::g_close);
  int result = CloseHandle(f->handle) ? kOk : win32::fromLastError();
  free(f);
  if (injected) return injected;
  if (result == kOk) fault::passed(fault::g_close);
  return result;
}

}  // namespace platform
