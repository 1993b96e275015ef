// The checks the file calls and memoryAllocate make for the injected faults of
// faults.h. Internal to the platform library.
#pragma once
#include <atomic>

namespace platform {
namespace fault {

// Successful calls still allowed before the fault; -1 when disarmed.
struct Point {
  std::atomic<int> left{-1};
  std::atomic<int> error{0};
};
extern Point g_write;
extern Point g_open;
extern Point g_read;
extern Point g_seek;
extern Point g_close;
extern Point g_memory;

// 0 to go ahead, or the error to return instead of doing the call.
inline int check(Point& point) {
  if (point.left.load(std::memory_order_relaxed) != 0) return 0;
  return point.error.load(std::memory_order_relaxed);
}
// Counts a call that succeeded. Two threads counting the last allowed call at once
// must not take the count below zero (that would disarm the point).
inline void passed(Point& point) {
  int left = point.left.load(std::memory_order_relaxed);
  while (left > 0 && !point.left.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
  }
}

}  // namespace fault
}  // namespace platform
