// The program file's headers, section table and resource tree, read with every offset
// checked against what was read.
#include "installer/core/program_resources.h"

#include <vector>

namespace installer {

namespace {

constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kMaxSections = 96;  // the system's own limit
constexpr uint64_t kMaxResourceBytes = 64u << 20;
constexpr uint32_t kMaxEntries = 65536;
constexpr uint32_t kHighBit = 0x80000000u;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return u16(p) | static_cast<uint32_t>(u16(p + 2)) << 16; }

struct Section {
  uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

uint64_t mappedSize(const Section& s) {
  return s.virtualSize != 0 && s.virtualSize < s.rawSize ? s.virtualSize : s.rawSize;
}

// The section whose raw data holds the `length` bytes at `rva`, and which the file holds
// whole; null when there is none.
const Section* sectionHolding(const std::vector<Section>& sections, uint64_t fileSize, uint32_t rva,
                              uint32_t length) {
  for (const Section& s : sections) {
    if (rva < s.virtualAddress || uint64_t(s.rawOffset) + s.rawSize > fileSize) continue;
    if (uint64_t(rva - s.virtualAddress) + length <= mappedSize(s)) return &s;
  }
  return nullptr;
}

class TreeWalk {
 public:
  TreeWalk(const std::vector<uint8_t>& tree, const std::vector<Section>& sections, uint64_t fileSize)
      : tree_(tree), sections_(sections), fileSize_(fileSize) {}

  // The directory at `offset` of level 0 (types), 1 (names) or 2 (languages).
  bool directory(uint32_t offset, int level) {
    if (!holds(offset, 16)) return false;
    uint32_t count = uint32_t(u16(&tree_[offset + 12])) + u16(&tree_[offset + 14]);
    if (!holds(offset + 16, uint64_t(count) * 8)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if (++entries_ > kMaxEntries) return false;
      const uint8_t* entry = &tree_[offset + 16 + i * 8];
      if ((u32(entry) & kHighBit) != 0 && !name(u32(entry) & ~kHighBit)) return false;
      uint32_t target = u32(entry + 4);
      bool isDirectory = (target & kHighBit) != 0;
      if (isDirectory != (level < 2)) return false;
      if (isDirectory ? !directory(target & ~kHighBit, level + 1) : !data(target)) return false;
    }
    return true;
  }

 private:
  bool holds(uint64_t offset, uint64_t length) const { return offset <= tree_.size() && length <= tree_.size() - offset; }
  bool name(uint32_t offset) const { return holds(offset, 2) && holds(offset + 2ull, 2ull * u16(&tree_[offset])); }
  bool data(uint32_t offset) const {
    return holds(offset, 16) && sectionHolding(sections_, fileSize_, u32(&tree_[offset]), u32(&tree_[offset + 4]));
  }

  const std::vector<uint8_t>& tree_;
  const std::vector<Section>& sections_;
  uint64_t fileSize_;
  uint32_t entries_ = 0;
};

}  // namespace

bool hasWholeResourceTree(ProgramFileBytes& file) {
  uint8_t dos[64];
  if (!file.read(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
  uint64_t headers = u32(dos + 0x3C);
  uint8_t fileHeader[24];
  if (!file.read(headers, fileHeader, sizeof fileHeader) || u32(fileHeader) != 0x00004550u) return false;
  size_t sectionCount = u16(fileHeader + 6), optionalSize = u16(fileHeader + 20);
  if (sectionCount == 0 || sectionCount > kMaxSections) return false;

  // The optional header up to the resource directory's entry, the last part read.
  uint8_t optional[136];
  size_t optionalRead = optionalSize < sizeof optional ? optionalSize : sizeof optional;
  if (optionalSize < 2 || !file.read(headers + 24, optional, optionalRead)) return false;
  size_t directories;  // where the data directories start in the optional header
  switch (u16(optional)) {
    case 0x10B: directories = 96; break;   // 32-bit
    case 0x20B: directories = 112; break;  // 64-bit
    default: return false;
  }
  constexpr size_t kResourceDirectory = 2;
  if (optionalSize < directories + (kResourceDirectory + 1) * 8 ||
      u32(&optional[directories - 4]) <= kResourceDirectory)
    return false;
  uint32_t resourceRva = u32(&optional[directories + kResourceDirectory * 8]);
  if (resourceRva == 0) return false;

  std::vector<uint8_t> table(sectionCount * kSectionHeaderSize);
  if (!file.read(headers + 24 + optionalSize, table.data(), table.size())) return false;
  std::vector<Section> sections(sectionCount);
  for (size_t i = 0; i < sectionCount; ++i) {
    const uint8_t* s = &table[i * kSectionHeaderSize];
    sections[i] = Section{u32(s + 12), u32(s + 8), u32(s + 16), u32(s + 20)};
  }

  // The tree: from its root to the end of its section's data.
  const Section* home = sectionHolding(sections, file.size(), resourceRva, 16);
  if (home == nullptr) return false;
  uint64_t root = home->rawOffset + uint64_t(resourceRva - home->virtualAddress);
  uint64_t treeEnd = home->rawOffset + mappedSize(*home);
  if (treeEnd - root > kMaxResourceBytes) return false;
  std::vector<uint8_t> tree(treeEnd - root);
  if (!file.read(root, tree.data(), tree.size())) return false;
  return TreeWalk(tree, sections, file.size()).directory(0, 0);
}

}  // namespace installer
