// The reader of an existing archive's central directory: each kind of damage mapped
// to its result and message, and the shapes of other writers it accepts.
#include <gtest/gtest.h>

#include <string>

#include "archive/zip/central_directory.h"

using zipengine::CentralDirectory;
using zipengine::ReaderMessage;

namespace {

// Little-endian: u16(0x1234) gives the bytes 0x34, 0x12, and u32 writes its low half first.
std::string u16(uint32_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string u32(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

// One stored entry "a.txt" holding "hello", with the fields a case may change.
struct Shape {
  // Bytes placed before the local header. The end record's offset does not count them, so the
  // reader has to find them from the difference, as the "preamble" case expects.
  std::string preamble;
  uint16_t flags = 0;
  std::string localName = "a.txt";
  std::string centralName = "a.txt";
  uint32_t localSignature = 0x04034b50;
  // Written into both headers while the data stays 5 bytes, so 500 makes the entry's data appear
  // to run past the local header into the central directory.
  uint32_t compressedSize = 5;
  // Bytes appended right after the data; they are read as a data descriptor only in the cases that
  // also set flags to 8.
  std::string descriptor;
  // Added to the size the end record states, not to the real directory.
  int32_t centralSizeDelta = 0;
  // Added to the offset the end record states for the directory.
  int32_t centralOffsetDelta = 0;
  // Written as both entry counts of the end record, while one entry is always built.
  uint16_t count = 1;
  uint16_t disk = 0;
  // Appended after the end record, whose comment length stays 0, so these bytes are left over at
  // the end.
  std::string trailing;
};

// With the default shape, the local header is 30 bytes plus the 5-byte name, 35 in all, followed
// by 5 bytes of data. The central header is 46 bytes plus the name, 51 in all, and the end record
// is 22 bytes. The end record therefore states size 51 and offset 40, for 113 bytes in total.
std::string build(const Shape& s) {
  const uint32_t crc = 0x3610a686;  // of "hello"
  std::string local = u32(s.localSignature) + u16(10) + u16(s.flags) + u16(0) + u32(0) + u32(crc) +
                      u32(s.compressedSize) + u32(5) + u16(static_cast<uint32_t>(s.localName.size())) + u16(0) +
                      s.localName + "hello" + s.descriptor;
  std::string central = u32(0x02014b50) + u16(20) + u16(10) + u16(s.flags) + u16(0) + u32(0) + u32(crc) +
                        u32(s.compressedSize) + u32(5) + u16(static_cast<uint32_t>(s.centralName.size())) + u16(0) +
                        u16(0) + u16(0) + u16(0) + u32(0x20) + u32(0) + s.centralName;
  std::string end = u32(0x06054b50) + u16(s.disk) + u16(0) + u16(s.count) + u16(s.count) +
                    u32(static_cast<uint32_t>(central.size() + s.centralSizeDelta)) +
                    u32(static_cast<uint32_t>(local.size() + s.centralOffsetDelta)) + u16(0);
  return s.preamble + local + central + end + s.trailing;
}

struct Result {
  int code;
  CentralDirectory directory;
};

// Reads with the second argument false, which NamesComeBackFromTheOemCodePage shows translates
// stored names.
Result read(const std::string& bytes) {
  Result r;
  zipengine::MemorySource source(bytes.data(), bytes.size());
  r.code = zipengine::readCentralDirectory(source, false, &r.directory);
  return r;
}

}  // namespace

TEST(ZipReader, DamageGivesItsCodeAndMessage) {
  // Every damaged shape must give its code, message and subject and leave no entries behind, so a
  // reader that stops early keeps nothing half read.
  const std::string good = build(Shape());
  struct Case {
    const char* what;
    std::string bytes;
    int code;
    ReaderMessage message;
    std::string subject;
  } cases[] = {
      {"no end record", "PK\x03\x04 just text", 3, zipengine::kReaderMissingEnd, ""},
      {"end record cut short", good.substr(0, good.size() - 3), 2, zipengine::kReaderTruncated, ""},
      {"directory larger than the file", build([] { Shape s; s.centralSizeDelta = 1000; return s; }()), 3,
       zipengine::kReaderCentralSize, ""},
      {"directory offset past its start", build([] { Shape s; s.centralOffsetDelta = 4; return s; }()), 3,
       zipengine::kReaderCentralStart, ""},
      {"directory size too small", build([] { Shape s; s.centralSizeDelta = -2; return s; }()), 3,
       zipengine::kReaderCentralStart, ""},
      {"wrong count", build([] { Shape s; s.count = 2; return s; }()), 3, zipengine::kReaderWrongCount, ""},
      {"zero-length name", build([] { Shape s; s.centralName = s.localName = ""; return s; }()), 3,
       zipengine::kReaderZeroLengthName, "1"},
      {"no local header", build([] { Shape s; s.localSignature = 0x04034b51; return s; }()), 3,
       zipengine::kReaderBadLocalOffset, "a.txt"},
      {"names differ", build([] { Shape s; s.localName = "b.txt"; return s; }()), 3, zipengine::kReaderNamesDiffer,
       "a.txt"},
      {"data runs into the directory", build([] { Shape s; s.compressedSize = 500; return s; }()), 2,
       zipengine::kReaderTruncated, "a.txt"},
      {"descriptor missing", build([] { Shape s; s.flags = 8; s.descriptor = "PK"; return s; }()), 3,
       zipengine::kReaderNoDescriptor, "a.txt"},
      {"descriptor wrong", build([] { Shape s; s.flags = 8; s.descriptor = u32(1) + u32(5) + u32(5); return s; }()), 3,
       zipengine::kReaderBadDescriptor, "a.txt"},
  };
  for (const Case& c : cases) {
    Result r = read(c.bytes);
    EXPECT_EQ(c.code, r.code) << c.what;
    EXPECT_EQ(c.message, r.directory.error.message) << c.what;
    EXPECT_EQ(c.subject, r.directory.error.subject) << c.what;
    // No case may leave entries in the directory, even one whose failure was found after reading
    // the central header.
    EXPECT_TRUE(r.directory.entries.empty()) << c.what;
  }
}

TEST(ZipReader, AcceptedShapesAndTheirWarnings) {
  struct Case {
    const char* what;
    Shape shape;
    std::vector<ReaderMessage> warnings;
    uint32_t descriptorSize;
  } cases[] = {
      {"plain", Shape(), {}, 0},
      {"descriptor with signature",
       [] { Shape s; s.flags = 8; s.descriptor = u32(0x08074b50) + u32(0x3610a686) + u32(5) + u32(5); return s; }(),
       {}, 16},
      {"descriptor without signature",
       [] { Shape s; s.flags = 8; s.descriptor = u32(0x3610a686) + u32(5) + u32(5); return s; }(), {}, 12},
      {"preamble", [] { Shape s; s.preamble = "MZ..."; s.centralOffsetDelta = 0; return s; }(),
       {zipengine::kReaderPreamble}, 0},
      {"garbage at the end", [] { Shape s; s.trailing = "junk"; return s; }(), {zipengine::kReaderGarbageAtEnd}, 0},
      {"disk numbers", [] { Shape s; s.disk = 1; return s; }(), {zipengine::kReaderMultipleDisks}, 0},
  };
  for (const Case& c : cases) {
    Result r = read(build(c.shape));
    ASSERT_EQ(0, r.code) << c.what;
    std::vector<ReaderMessage> warnings;
    for (const zipengine::ReaderNote& n : r.directory.warnings) warnings.push_back(n.message);
    EXPECT_EQ(c.warnings, warnings) << c.what;
    ASSERT_EQ(1u, r.directory.entries.size()) << c.what;
    const zipengine::ZipEntry& e = r.directory.entries[0];
    EXPECT_EQ("a.txt", e.name) << c.what;
    // With the 5-byte preamble "MZ..." the entry's local offset and the preamble size are both 5;
    // otherwise both are 0.
    EXPECT_EQ(c.shape.preamble.size(), e.localOffset) << c.what;
    EXPECT_EQ(c.shape.preamble.size(), r.directory.preambleSize) << c.what;
    // 30 fixed bytes plus the 5-byte name, as laid out in build.
    EXPECT_EQ(35u, e.localHeaderSize) << c.what;
    EXPECT_EQ(c.descriptorSize, e.descriptorSize) << c.what;
    EXPECT_EQ(0x20u, e.externalAttributes) << c.what;
  }
  // The preamble's size is the warning's subject.
  Shape s;
  s.preamble = "MZ...";
  EXPECT_EQ("5", read(build(s)).directory.warnings.at(0).subject);
}

TEST(ZipReader, EmptyFilesAndEmptyArchives) {
  // An empty file is accepted with code 0.
  EXPECT_EQ(0, read("").code);
  // An end record alone is its 4-byte signature and 18 zero bytes, 22 bytes that describe an
  // archive with no entries.
  Result end = read(u32(0x06054b50) + std::string(18, '\0'));
  EXPECT_EQ(0, end.code);
  EXPECT_TRUE(end.directory.entries.empty());
  // Here the last two fields before the comment are 16 zero bytes followed by a comment length of
  // 3 and the comment itself.
  Result comment = read(u32(0x06054b50) + std::string(16, '\0') + u16(3) + "abc");
  EXPECT_EQ(0, comment.code);
  EXPECT_EQ("abc", comment.directory.comment);
}

TEST(ZipReader, NamesComeBackFromTheOemCodePage) {
  Shape s;
  s.localName = s.centralName = "caf\x82.txt";
  Result r = read(build(s));
  ASSERT_EQ(0, r.code);
  // With false the reader changes the stored byte in name while storedName keeps it; with true,
  // name keeps the stored bytes.
  EXPECT_EQ("caf\xe9.txt", r.directory.entries[0].name);
  EXPECT_EQ("caf\x82.txt", r.directory.entries[0].storedName);
  std::string bytes = build(s);
  zipengine::MemorySource source(bytes.data(), bytes.size());
  CentralDirectory ansi;
  ASSERT_EQ(0, zipengine::readCentralDirectory(source, true, &ansi));
  EXPECT_EQ("caf\x82.txt", ansi.entries[0].name);
}

TEST(ZipReader, AnEndRecordQuotedInTheCommentIsNotTheArchivesOwn) {
  // The comment holds a whole end record (no entries) and text after it: that record
  // fits in the file but does not end it, while the archive's own does.
  const std::string quoted = u32(0x06054b50) + std::string(18, '\0');
  const std::string comment = "see " + quoted + " for an empty archive";
  std::string bytes = build(Shape());
  // The last 2 bytes of the built archive are the end record's comment length, 0 until now. The
  // comment is 4 + 22 + 21 = 47 bytes, so the quoted record inside it ends 21 bytes before the end
  // of the file.
  bytes.replace(bytes.size() - 2, 2, u16(static_cast<uint32_t>(comment.size())));
  bytes += comment;
  Result r = read(bytes);
  ASSERT_EQ(0, r.code);
  EXPECT_TRUE(r.directory.warnings.empty());
  ASSERT_EQ(1u, r.directory.entries.size());
  EXPECT_EQ("a.txt", r.directory.entries[0].name);
  EXPECT_EQ(comment, r.directory.comment);
}
