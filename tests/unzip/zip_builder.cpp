/*
 * Builds ZIP archives in memory, byte by byte. buildZip writes each member's local header and
 * data, then one central directory entry per member pointing back at its local header, then the
 * end record. It records every offset so tests can later patch chosen bytes with putLe16 and
 * putLe32. Method 8 data is deflated through zlib and any other method's data is copied as it is,
 * while CRCs and uncompressed sizes always come from the original data.
 */
#include "tests/unzip/zip_builder.h"

#include <zlib.h>

namespace unzip_test {
namespace {

// Appends the low byte first, since every ZIP field is little-endian.
void add16(std::string* out, uint16_t v) {
  out->push_back(static_cast<char>(v & 0xFF));
  out->push_back(static_cast<char>(v >> 8));
}
void add32(std::string* out, uint32_t v) {
  add16(out, static_cast<uint16_t>(v & 0xFFFF));
  add16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

TestMember directoryMember(const std::string& name) {
  TestMember m;
  m.name = name;
  m.method = 0;
  m.externalAttributes = 0x10;
  return m;
}

TestMember fileMember(const std::string& name, const std::string& data, uint16_t method) {
  TestMember m;
  m.name = name;
  m.data = data;
  m.method = method;
  return m;
}

std::string deflateRaw(const std::string& data) {
  z_stream z{};
  // Negative window bits give raw deflate with no zlib header or checksum, which is the form ZIP
  // stores.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so the single Z_FINISH call below can complete; the string is
  // cut back to total_out afterwards.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

uint32_t crcOf(const std::string& data) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Overwrites the two bytes at at and at+1 in place; both must already exist in bytes.
void putLe16(std::string* bytes, size_t at, uint16_t value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

void putLe32(std::string* bytes, size_t at, uint32_t value) {
  putLe16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
  putLe16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

BuiltZip buildZip(const std::vector<TestMember>& members) {
  BuiltZip zip;
  std::string& out = zip.bytes;
  std::vector<std::string> stored;
  for (const TestMember& m : members) {
    stored.push_back(m.method == 8 ? deflateRaw(m.data) : m.data);
    zip.localOffsets.push_back(out.size());
    add32(&out, 0x04034b50);
    // Version needed to extract: 2.0 for deflate, 1.0 otherwise.
    add16(&out, m.method == 8 ? 20 : 10);
    add16(&out, m.flags);
    add16(&out, m.method);
    add16(&out, m.dosTime);
    add16(&out, m.dosDate);
    add32(&out, crcOf(m.data));
    add32(&out, static_cast<uint32_t>(stored.back().size()));
    add32(&out, static_cast<uint32_t>(m.data.size()));
    add16(&out, static_cast<uint16_t>(m.name.size()));
    add16(&out, 0);
    out += m.name;
    zip.dataOffsets.push_back(out.size());
    out += stored.back();
  }
  zip.centralOffset = out.size();
  for (size_t i = 0; i < members.size(); ++i) {
    const TestMember& m = members[i];
    add32(&out, 0x02014b50);
    add16(&out, m.versionMadeBy);
    add16(&out, m.method == 8 ? 20 : 10);
    add16(&out, m.flags);
    add16(&out, m.method);
    add16(&out, m.dosTime);
    add16(&out, m.dosDate);
    add32(&out, crcOf(m.data));
    add32(&out, static_cast<uint32_t>(stored[i].size()));
    add32(&out, static_cast<uint32_t>(m.data.size()));
    add16(&out, static_cast<uint16_t>(m.name.size()));
    // Extra field length, comment length, disk number start and internal attributes, all zero.
    add16(&out, 0);
    add16(&out, 0);
    add16(&out, 0);
    add16(&out, 0);
    add32(&out, m.externalAttributes);
    add32(&out, static_cast<uint32_t>(zip.localOffsets[i]));
    out += m.name;
  }
  zip.endOffset = out.size();
  add32(&out, 0x06054b50);
  add16(&out, 0);
  add16(&out, 0);
  add16(&out, static_cast<uint16_t>(members.size()));
  add16(&out, static_cast<uint16_t>(members.size()));
  // The central directory size is the distance from its start to the end record; for example, one
  // member named a.txt gives 46 fixed bytes + 5 name bytes = 51.
  add32(&out, static_cast<uint32_t>(zip.endOffset - zip.centralOffset));
  add32(&out, static_cast<uint32_t>(zip.centralOffset));
  add16(&out, 0);
  return zip;
}

}  // namespace unzip_test
