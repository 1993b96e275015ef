/*
 * Checks hasWholeResourceTree against a program image built by hand in memory. smallProgram lays
 * out the headers, one section and a three-level resource tree at fixed offsets. Each case of the
 * first test copies that image, changes one field with put16 or put32, and expects the tree to be
 * accepted or refused. MemoryProgram reads from the vector by reference, so a write made after it
 * is built is still seen. The second test relies on this to check the cap on the number of entries
 * visited.
 */
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/core/program_resources.h"

using namespace installer;

namespace {

// Serves the ProgramFileBytes reads from a byte vector and fails any read that does not fit wholly
// inside it.
class MemoryProgram : public ProgramFileBytes {
 public:
  explicit MemoryProgram(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* out, size_t count) override {
    // Comparing count with size - offset, once offset is known not to exceed size, keeps offset +
    // count from wrapping; a zero-byte read at the very end succeeds.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count != 0) memcpy(out, &bytes_[offset], count);
    return true;
  }

 private:
  // A reference, not a copy: the vector must outlive this object, and later writes to it show in
  // later reads.
  const std::vector<uint8_t>& bytes_;
};

// Little-endian, as PE fields are; only the low 16 bits of v are written.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}

// Where the parts of the small program below are.
constexpr size_t kFileHeader = 0x40, kOptional = 0x58, kSection = kOptional + 224, kTree = 0x200;
// kNameEntry is the first entry of the names directory at tree offset 0x18; kLanguageDirectory and
// kDataEntry sit at tree offsets 0x30 and 0x48.
constexpr size_t kNameEntry = kTree + 0x18 + 16, kLanguageDirectory = kTree + 0x30, kDataEntry = kTree + 0x48;

// A 32-bit program with one section at RVA 0x1000 holding the resource tree
// 6 (string table) / "AB" / 0x409 and its four bytes of data.
std::vector<uint8_t> smallProgram() {
  // Headers fill the first 0x200 bytes and the section's raw data the second 0x200, so the section
  // ends exactly at the end of the file.
  std::vector<uint8_t> b(0x400, 0);
  b[0] = 'M', b[1] = 'Z';
  put32(b, 0x3C, kFileHeader);
  put32(b, kFileHeader, 0x00004550);
  put16(b, kFileHeader + 6, 1);      // sections
  put16(b, kFileHeader + 20, 224);   // optional header size
  put16(b, kOptional, 0x10B);
  put32(b, kOptional + 92, 16);      // data directories
  // Data directory 2, the resource table, starts at the section's RVA, so tree offsets and offsets
  // into the section's raw data coincide.
  put32(b, kOptional + 96 + 16, 0x1000);
  put32(b, kOptional + 96 + 20, 0x100);
  put32(b, kSection + 8, 0x200);     // virtual size
  put32(b, kSection + 12, 0x1000);   // virtual address
  put32(b, kSection + 16, 0x200);    // raw size
  put32(b, kSection + 20, kTree);    // raw offset
  // Types: one numbered entry; names: one named entry; languages: one entry.
  put16(b, kTree + 14, 1);
  put32(b, kTree + 16, 6);
  // The high bit marks a subdirectory; the rest is its offset from the start of the tree.
  put32(b, kTree + 20, 0x80000018);
  // +12 counts named entries and +14 numbered ones, so this directory's only entry is named.
  put16(b, kTree + 0x18 + 12, 1);
  put32(b, kNameEntry, 0x80000060);
  put32(b, kNameEntry + 4, 0x80000030);
  put16(b, kLanguageDirectory + 14, 1);
  put32(b, kLanguageDirectory + 16, 0x409);
  // Without the high bit, offset 0x48 is a data entry, which ends the tree at its third level.
  put32(b, kLanguageDirectory + 20, 0x48);
  // RVA 0x1058 maps to file offset kTree + 0x58, where the four data bytes lie.
  put32(b, kDataEntry, 0x1058);
  put32(b, kDataEntry + 4, 4);
  memcpy(&b[kTree + 0x58], "abcd", 4);
  // The name's length counts UTF-16 units, so 2 covers the four bytes after it.
  put16(b, kTree + 0x60, 2);
  memcpy(&b[kTree + 0x62], "A\0B\0", 4);
  return b;
}

}  // namespace

TEST(ProgramResources, AcceptsOnlyWholeTrees) {
  using Change = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* what;
    Change change;
    bool whole;
  } cases[] = {
      {"as built", [](std::vector<uint8_t>&) {}, true},
      {"64-bit headers", [](std::vector<uint8_t>& b) {
         // The PE32+ header moves the directory count to +108 and the directories to +112, 16
         // bytes later than in the 32-bit layout.
         put16(b, kOptional, 0x20B);
         put32(b, kOptional + 108, 16);
         put32(b, kOptional + 112 + 16, 0x1000);
       }, true},
      {"no MZ", [](std::vector<uint8_t>& b) { b[0] = 'Z'; }, false},
      {"headers beyond the file", [](std::vector<uint8_t>& b) { put32(b, 0x3C, 0xFFFFFFF0); }, false},
      {"no PE signature", [](std::vector<uint8_t>& b) { b[kFileHeader] = 'X'; }, false},
      {"no sections", [](std::vector<uint8_t>& b) { put16(b, kFileHeader + 6, 0); }, false},
      {"section table beyond the file", [](std::vector<uint8_t>& b) { put16(b, kFileHeader + 6, 90); }, false},
      {"unknown header kind", [](std::vector<uint8_t>& b) { put16(b, kOptional, 0x107); }, false},
      {"too few data directories", [](std::vector<uint8_t>& b) { put32(b, kOptional + 92, 2); }, false},
      {"no resources", [](std::vector<uint8_t>& b) { put32(b, kOptional + 96 + 16, 0); }, false},
      {"tree outside every section", [](std::vector<uint8_t>& b) { put32(b, kOptional + 96 + 16, 0x3000); }, false},
      {"section cut off by the file's end", [](std::vector<uint8_t>& b) { b.resize(0x300); }, false},
      {"section raw data beyond its virtual size", [](std::vector<uint8_t>& b) { put32(b, kSection + 8, 0x58); },
       false},
      {"entry count past the tree", [](std::vector<uint8_t>& b) { put16(b, kTree + 14, 0xFFFF); }, false},
      {"subdirectory past the tree", [](std::vector<uint8_t>& b) { put32(b, kTree + 20, 0x80001000); }, false},
      {"data where the names should be", [](std::vector<uint8_t>& b) { put32(b, kTree + 20, 0x48); }, false},
      {"a fourth level", [](std::vector<uint8_t>& b) { put32(b, kLanguageDirectory + 20, 0x80000000); }, false},
      {"name past the tree", [](std::vector<uint8_t>& b) { put32(b, kNameEntry, 0x80000FFF); }, false},
      {"name longer than the tree", [](std::vector<uint8_t>& b) { put16(b, kTree + 0x60, 0x7FFF); }, false},
      {"data outside every section", [](std::vector<uint8_t>& b) { put32(b, kDataEntry, 0x5000); }, false},
      {"data running past its section", [](std::vector<uint8_t>& b) { put32(b, kDataEntry + 4, 0x1000); }, false},
      {"data size wrapping around", [](std::vector<uint8_t>& b) { put32(b, kDataEntry + 4, 0xFFFFFFF0); }, false},
      {"empty data at the section's end", [](std::vector<uint8_t>& b) {
         // 0x1200 is the section's VA 0x1000 plus its virtual size 0x200, and a zero-length entry
         // exactly there is still accepted.
         put32(b, kDataEntry, 0x1200);
         put32(b, kDataEntry + 4, 0);
       }, true},
      {"a directory that holds itself", [](std::vector<uint8_t>& b) {
         // Offset 0 points the root's entry back at the root itself, a loop that the check is
         // expected to refuse.
         put32(b, kTree + 20, 0x80000000);
       }, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh image, so no change carries over into the next case.
    std::vector<uint8_t> bytes = smallProgram();
    c.change(bytes);
    MemoryProgram program(bytes);
    EXPECT_EQ(c.whole, hasWholeResourceTree(program)) << c.what;
  }
}

TEST(ProgramResources, RefusesTreesOfTooManyEntries) {
  // A names directory of 300 entries that all lead to the same languages directory of
  // 300 entries: 90,000 entries to visit in a few kilobytes.
  std::vector<uint8_t> bytes = smallProgram();
  bytes.resize(0x200 + 0x2000);
  put32(bytes, kSection + 8, 0x2000);
  put32(bytes, kSection + 16, 0x2000);
  put32(bytes, kTree + 20, 0x80000100);
  put16(bytes, kTree + 0x100 + 14, 300);
  put16(bytes, kTree + 0x1000 + 14, 300);
  for (size_t i = 0; i < 300; ++i) {
    put32(bytes, kTree + 0x100 + 16 + i * 8, uint32_t(i));
    // Every names entry points to the same languages directory at 0x1000, so the walk visits it
    // once for each of the 300 names.
    put32(bytes, kTree + 0x100 + 20 + i * 8, 0x80001000);
    put32(bytes, kTree + 0x1000 + 16 + i * 8, uint32_t(i));
    put32(bytes, kTree + 0x1000 + 20 + i * 8, 0x48);
  }
  MemoryProgram program(bytes);
  EXPECT_FALSE(hasWholeResourceTree(program));
  // Because MemoryProgram reads bytes by reference, this write reaches the second call without
  // rebuilding it. Together with the first result, this puts the limit between 60,000 and 90,000
  // entries.
  put16(bytes, kTree + 0x1000 + 14, 200);  // 60,000 entries: allowed
  EXPECT_TRUE(hasWholeResourceTree(program));
}
