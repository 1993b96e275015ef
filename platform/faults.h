// Fault injection through the platform seam, for tests: a full disk or a file that
// cannot be opened, at a chosen step, so that callers can be checked for a clean
// error and nothing half-done at every step (raise the count until the run passes).
//
// The settings are process-wide (the installer writes on a worker thread): set them
// before the work starts. A disarmed seam costs one counter check per call.
#pragma once

namespace platform {

// The fileWrite call after `afterCount` more successful ones, and every later one,
// returns `error` (a negative PlatformError such as kErrDiskFull) and writes nothing.
void faultFailWrites(int afterCount, int error);
// The same for fileOpen: after `afterCount` more successful opens, every fileOpen
// returns `error` (kErrSharing for a locked file, kErrAccess...) and opens nothing.
void faultFailOpens(int afterCount, int error);
// Ends every injected fault.
void faultReset();

}  // namespace platform
