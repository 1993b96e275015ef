// libFuzzer target for the reader of an archive's end record and central directory
// that both engines share, and for the zip engine's reading of an existing archive on
// top of it (what ZIP_UPDATE and ZIP_FRESHEN read before they write). Each input is an
// archive file, copied into a buffer of exactly its size so that any overread is
// caught. Whatever the bytes, the shared reader, under the rules of either engine,
// must keep its directory and every header inside the file; the zip engine's reader
// must answer 0, 2 or 3, and on success every entry must lie inside the file with its
// name, header and data before the central directory, as the writer will copy them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "archive/common/raw_directory.h"
#include "archive/zip/central_directory.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The shared reader under the unzip engine's rules: whatever it reports lies inside
// the file, and a header's variable parts inside the directory.
void checkRawDirectory(archive::ArchiveSource& source, uint64_t size) {
  archive::DirectoryRules rules;
  rules.directoryMayStandApart = rules.refuseOtherDisks = rules.refuseZip64 = true;
  archive::RawDirectory raw;
  const archive::DirectoryFault fault = archive::readRawDirectory(source, rules, &raw);
  require(fault == raw.fault);
  if (raw.foundEnd) require(raw.endPosition + 22 + raw.commentLength <= size);
  require(raw.centralStart + raw.centralSize <= raw.endPosition);
  require(raw.count * uint64_t{46} <= raw.centralSize);
  for (uint32_t i = 0; i < raw.count; ++i) {
    const archive::CentralHeader& h = raw.headers[i];
    require(uint64_t{h.nameAt} + h.nameLength + h.extraLength + h.commentLength <= raw.centralSize);
  }
  if (fault == archive::DirectoryFault::kNone) require((raw.count & 0xFFFF) == raw.statedCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(copy.get(), data, size);
  zipengine::MemorySource source(copy.get(), size);
  checkRawDirectory(source, size);
  zipengine::CentralDirectory directory;
  // Both name conventions, chosen by the input so that each sees every shape.
  const bool ansiNames = size % 2 == 1;
  int result = zipengine::readCentralDirectory(source, ansiNames, &directory);
  require(result == 0 || result == 2 || result == 3);
  if (result != 0) {
    require(directory.entries.empty());
    return 0;
  }
  require(directory.preambleSize <= size);
  for (const zipengine::ZipEntry& e : directory.entries) {
    // A UTF-8 name may read back shorter (several bytes give one ANSI character).
    require(!e.storedName.empty() && e.name.size() <= e.storedName.size());
    require(e.localOffset >= directory.preambleSize);
    require(e.localOffset <= size && e.span() <= size - e.localOffset);
    require(e.localHeaderSize >= 30 + e.storedName.size());
    require(e.descriptorSize == 0 || e.descriptorSize == 12 || e.descriptorSize == 16 || e.descriptorSize == 20 ||
          e.descriptorSize == 24);
  }
  return 0;
}
