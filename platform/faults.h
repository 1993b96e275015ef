// Fault injection through the platform seam, for tests: a full disk, a file that
// cannot be opened, read, sought or closed, or memory that runs out, at a chosen step,
// so that callers can be checked for a clean error and nothing half-done at every
// step (raise the count until the run passes).
//
// Every kind of call has its own point with the same shape: after `afterCount` more
// successful calls of that kind, that call and every later one fails with `error` (a
// negative PlatformError; a zero or positive one becomes kErrOther).
//
// The settings are process-wide (the installer writes on a worker thread): set them
// before the work starts. A disarmed seam costs one counter check per call.
#pragma once

namespace platform {

// fileWrite returns the error and writes nothing (kErrDiskFull for a full disk).
void faultFailWrites(int afterCount, int error);
// fileOpen returns the error and opens nothing (kErrSharing for a locked file...).
void faultFailOpens(int afterCount, int error);
// fileRead returns the error and reads nothing.
void faultFailReads(int afterCount, int error);
// fileSeek returns the error and leaves the position as it was.
void faultFailSeeks(int afterCount, int error);
// fileClose still releases the file (as a close that fails on either system does:
// the handle is gone either way), then returns the error.
void faultFailCloses(int afterCount, int error);
// memoryAllocate returns null.
void faultFailAllocations(int afterCount);
// Ends every injected fault.
void faultReset();

}  // namespace platform
