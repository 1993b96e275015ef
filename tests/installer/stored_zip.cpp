/*
 * Builds an in-memory zip archive whose entries are all stored uncompressed, one for each name and
 * content pair, in the order given. For each file, one block of shared header fields is written
 * twice: once after the local header signature, followed by the name and the bytes, into the body,
 * and once into a central directory record that also carries the local header's offset. The
 * archive is the body, then the directory, then an end record with the entry count, the
 * directory's size and its offset. Every number is written little-endian.
 */
#include "tests/installer/stored_zip.h"

#include <stdint.h>
#include <zlib.h>

namespace installer_test {
namespace {

// Writes the low byte first. Only the low 16 bits of v are kept, so put32 can be built from two
// calls.
void put16(std::string& out, uint32_t v) { out.append({char(v & 0xff), char((v >> 8) & 0xff)}); }
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string body, directory;
  for (const auto& f : files) {
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(f.second.data()), f.second.size());
    // Taken before this entry is appended, so it is where this entry's local header starts. The
    // first entry's offset is 0.
    uint32_t offset = body.size();
    std::string common;
    put16(common, 10);    // version needed
    put16(common, 0);     // flags
    put16(common, 0);     // stored
    put32(common, 0x21);  // DOS time and date
    put32(common, crc);
    // Compressed and uncompressed sizes are the same because the data is stored as is.
    put32(common, f.second.size());
    put32(common, f.second.size());
    put16(common, f.first.size());
    put16(common, 0);  // extra field
    put32(body, 0x04034b50);
    body += common + f.first + f.second;
    put32(directory, 0x02014b50);
    put16(directory, 20);  // made by
    directory += common;
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += f.first;
  }
  std::string zip = body + directory;
  put32(zip, 0x06054b50);
  put32(zip, 0);
  put16(zip, files.size());
  put16(zip, files.size());
  put32(zip, directory.size());
  // The directory starts right after the body, so its offset is the body's size. For example, one
  // 5-byte file named "a" gives a 30 + 1 + 5 = 36-byte body.
  put32(zip, body.size());
  put16(zip, 0);
  return zip;
}

}  // namespace installer_test
