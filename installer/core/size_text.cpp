// Size texts of the options dialog.
#include "installer/core/size_text.h"

#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {

namespace {

std::string magnitudeText(const char* sign, uint64_t bytes) {
  if (bytes < 0x100001) return platform::formatText("%s%u K", sign, static_cast<unsigned long long>(bytes / 1024));
  // 0x19800 is a little less than a tenth of a megabyte, so the last 4096 bytes below
  // a whole megabyte would count as ten tenths: they stay at nine.
  uint64_t tenths = bytes % 0x100000 / 0x19800;
  if (tenths > 9) tenths = 9;
  return platform::formatText("%s%u.%u M", sign, static_cast<unsigned long long>(bytes / 0x100000),
                              static_cast<unsigned long long>(tenths));
}

}  // namespace

std::string sizeText(uint64_t bytes) { return magnitudeText("", bytes); }

std::string signedSizeText(int64_t bytes) {
  uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
  return magnitudeText(bytes < 0 ? "-" : "", magnitude);
}

std::string diskSpaceText(int64_t bytes) {
  return platform::formatText(texts::installerText(kInstallerTextDiskSpace), signedSizeText(bytes));
}

}  // namespace installer
