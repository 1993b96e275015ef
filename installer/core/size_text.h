// The sizes the options dialog shows: a feature's size and the disk space a choice
// needs, in kilobytes up to one megabyte and in megabytes with one decimal above.
#pragma once
#include <stdint.h>

#include <string>

namespace installer {

// "%u K" (bytes / 1024) up to 0x100000 bytes; above, "%u.%u M": whole megabytes and
// tenths counted in steps of 0x19800 bytes (never more than 9).
std::string sizeText(uint64_t bytes);
// The same for a signed total, "-" before a negative one.
std::string signedSizeText(int64_t bytes);
// The disk-space line under the feature list ("Necessary disk space : %s").
std::string diskSpaceText(int64_t bytes);

}  // namespace installer
