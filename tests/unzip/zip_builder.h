// Archives made byte by byte for the unzip tests: every field under the test's
// control, so that each case can state exactly what the engine is given.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace unzip_test {

struct TestMember {
  std::string name;                               // stored bytes, as written into the headers
  std::string data;                               // uncompressed content
  uint16_t method = 8;                            // 0 stored, 8 deflated; any other: data written as it is
  uint16_t dosDate = (44 << 9) | (2 << 5) | 29;   // 2024-02-29
  uint16_t dosTime = (13 << 11) | (45 << 5) | 3;  // 13:45:06
  uint32_t externalAttributes = 0x20;
  uint16_t versionMadeBy = 20;
  uint16_t flags = 0;
};

// A member for a directory: name ends with "/", attribute 0x10, stored.
TestMember directoryMember(const std::string& name);
// A member for a file with the given data, deflated unless another method is given.
TestMember fileMember(const std::string& name, const std::string& data, uint16_t method = 8);

struct BuiltZip {
  std::string bytes;
  std::vector<size_t> localOffsets;  // of each member's local header
  std::vector<size_t> dataOffsets;   // of each member's data
  size_t centralOffset = 0;
  size_t endOffset = 0;
};

BuiltZip buildZip(const std::vector<TestMember>& members);

// Raw deflate of data (zlib, level 9).
std::string deflateRaw(const std::string& data);
uint32_t crcOf(const std::string& data);
void putLe16(std::string* bytes, size_t at, uint16_t value);
void putLe32(std::string* bytes, size_t at, uint32_t value);

}  // namespace unzip_test
