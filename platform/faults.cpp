#include "platform/faults.h"

#include "platform/fault_points.h"
#include "platform/platform.h"

namespace platform {
namespace fault {
Point g_write;
Point g_open;
}  // namespace fault

namespace {
void arm(fault::Point& point, int afterCount, int error) {
  // A fault must fail: a zero or positive code would pass for success.
  point.error.store(error < 0 ? error : kErrOther, std::memory_order_relaxed);
  point.left.store(afterCount < 0 ? 0 : afterCount, std::memory_order_relaxed);
}
}  // namespace

void faultFailWrites(int afterCount, int error) { arm(fault::g_write, afterCount, error); }
void faultFailOpens(int afterCount, int error) { arm(fault::g_open, afterCount, error); }

void faultReset() {
  fault::g_write.left.store(-1, std::memory_order_relaxed);
  fault::g_open.left.store(-1, std::memory_order_relaxed);
}

}  // namespace platform
