/*
 * Defines the process-wide fault points and arms or disarms them. Arming sets a point's error and
 * how many calls it still allows. fault::check fails a call once that count is zero, and
 * fault::passed lowers it after each success. faultReset sets every count to -1, the disarmed
 * state, and leaves the stored errors as they are.
 */
#include "platform/faults.h"

#include "platform/fault_points.h"
#include "platform/platform.h"

namespace platform {
namespace fault {
Point g_write;
Point g_open;
Point g_read;
Point g_seek;
Point g_close;
Point g_memory;
}  // namespace fault

namespace {
void arm(fault::Point& point, int afterCount, int error) {
  // A fault must fail: a zero or positive code would pass for success.
  point.error.store(error < 0 ? error : kErrOther, std::memory_order_relaxed);
  // A negative count becomes 0, so the very next call fails. With afterCount 2, two calls succeed
  // and the third fails.
  point.left.store(afterCount < 0 ? 0 : afterCount, std::memory_order_relaxed);
}
}  // namespace

void faultFailWrites(int afterCount, int error) { arm(fault::g_write, afterCount, error); }
void faultFailOpens(int afterCount, int error) { arm(fault::g_open, afterCount, error); }
void faultFailReads(int afterCount, int error) { arm(fault::g_read, afterCount, error); }
void faultFailSeeks(int afterCount, int error) { arm(fault::g_seek, afterCount, error); }
void faultFailCloses(int afterCount, int error) { arm(fault::g_close, afterCount, error); }
void faultFailAllocations(int afterCount) { arm(fault::g_memory, afterCount, kErrNoMemory); }

void faultReset() {
  fault::Point* const points[] = {&fault::g_write, &fault::g_open,  &fault::g_read,
                                  &fault::g_seek,  &fault::g_close, &fault::g_memory};
  for (fault::Point* point : points) point->left.store(-1, std::memory_order_relaxed);
}

}  // namespace platform
