// The running system as the file list's OS masks name it: one bit per Windows version
// (8 Windows 95, 16 98, 32 ME, 64 NT4, 128 2000, 256 XP, 512 2003) and whether it
// belongs to the NT family. Mask bits 0 (any), 1 (any of the 95 family) and 2 (any NT)
// match whole groups.
#pragma once
#include <stdint.h>

namespace installer {

struct SystemCode {
  uint32_t osCode;  // one of the bits above, or 0x80000000 for a version the masks do not name
  bool nt;
};

SystemCode systemCodeOf(uint32_t platformId, uint32_t major, uint32_t minor);
// The code of the system the installer runs on (platform/); a system that does not
// say counts as an unnamed NT version.
SystemCode runningSystemCode();
// True for mask 0, a group bit that fits the system, or the system's own bit.
bool matchOsMask(SystemCode system, uint32_t mask);

}  // namespace installer
