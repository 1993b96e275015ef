// Which Windows version the file list's OS masks see in the running system.
#include "installer/core/system_code.h"

#include "platform/platform.h"

namespace installer {

namespace {
// This value sets only the top bit, which lies outside the 8..512 range that matchOsMask accepts.
// An unnamed version therefore matches only mask 0 or a group bit.
constexpr uint32_t kUnnamedVersion = 0x80000000u;
}

SystemCode systemCodeOf(uint32_t platformId, uint32_t major, uint32_t minor) {
  struct Row {
    uint32_t platformId, major, minor, osCode;
  };
  static const Row kRows[] = {
      {1, 4, 0, 8}, {1, 4, 10, 16}, {1, 4, 90, 32},
      {2, 4, 0, 64}, {2, 5, 0, 128}, {2, 5, 1, 256}, {2, 5, 2, 512},
  };
  for (const Row& row : kRows)
    if (row.platformId == platformId && row.major == major && row.minor == minor) return SystemCode{row.osCode, platformId != 1};
  return SystemCode{kUnnamedVersion, platformId != 1};
}

SystemCode runningSystemCode() {
  platform::SystemVersion version;
  // A failed version query gives an unnamed NT system rather than ending the run.
  if (platform::systemVersion(&version) != platform::kOk) return SystemCode{kUnnamedVersion, true};
  return systemCodeOf(version.platformId, version.major, version.minor);
}

bool matchOsMask(SystemCode system, uint32_t mask) {
  // Mask 0 or bit 1 matches every system. For example, mask 6 on an NT system matches through bit
  // 4.
  if (mask == 0 || (mask & 1)) return true;
  if ((mask & 2) && !system.nt) return true;
  if ((mask & 4) && system.nt) return true;
  return system.osCode >= 8 && system.osCode <= 512 && (mask & system.osCode);
}

}  // namespace installer
