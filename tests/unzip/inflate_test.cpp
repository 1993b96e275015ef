// The raw deflate decoder against zlib: what zlib's deflate writes, at every level,
// strategy and window size, decodes to the same bytes whatever the sizes of the
// input pieces and output space; the window is taken through the counted memory;
// the CRC-32 equals zlib's. (Malformed streams: inflate_malformed_test.cpp.)
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "archive/common/crc32.h"
#include "archive/common/inflater.h"
#include "platform/faults.h"
#include "tests/unzip/inflate_driver.h"

using archive::Inflater;
using inflate_test::inflatePieces;

namespace {

std::string randomBytes(size_t size, uint32_t seed) {
  std::string data(size, '\0');
  for (char& c : data) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 23);
  }
  return data;
}

// Words from a small vocabulary: long matches at every distance.
std::string text(size_t size) {
  static const char* const words[] = {"the ", "installer ", "copies ", "files ", "into ", "a ", "folder, ",
                                      "then ", "writes ", "its ", "uninstall ", "key.\n", "Setup ", "of "};
  std::string data;
  uint32_t seed = 7;
  while (data.size() < size) {
    seed = seed * 1103515245u + 12345u;
    data += words[(seed >> 16) % 14];
  }
  data.resize(size);
  return data;
}

// Runs of one byte, short and long, for distance 1 and the longest matches.
std::string runs(size_t size) {
  std::string data;
  uint32_t seed = 3;
  while (data.size() < size) {
    seed = seed * 1103515245u + 12345u;
    data.append(1 + (seed >> 16) % 700, static_cast<char>('a' + (seed >> 8) % 4));
  }
  data.resize(size);
  return data;
}

// Structured and random parts, 300 KB: several blocks of each kind, matches that
// reach back across the 32 KB window and across the caller's output pieces.
std::string mixed() {
  std::string data = text(100000) + randomBytes(60000, 11) + runs(40000);
  data += data.substr(20000, 100000);
  return data;
}

std::string deflate(const std::string& data, int level, int strategy, int windowBits) {
  z_stream z{};
  EXPECT_EQ(Z_OK, deflateInit2(&z, level, Z_DEFLATED, -windowBits, 8, strategy));
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

uint32_t zlibCrc(const std::string& data) {
  return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

uint32_t ourCrc(const std::string& data) { return archive::crc32Update(0, data.data(), data.size()); }

}  // namespace

TEST(Inflate, DecodesWhatZlibWritesInAnyPieces) {
  const struct {
    const char* name;
    std::string data;
  } inputs[] = {{"empty", ""},          {"one byte", "x"},         {"text", text(20000)},
                {"runs", runs(20000)},  {"random", randomBytes(20000, 5)}, {"mixed 300 KB", mixed()}};
  const int levels[] = {0, 1, 6, 9};
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  // Input and output pieces: a byte at a time each way, and large.
  const size_t pieces[][2] = {{1, 1}, {1, 1 << 16}, {1 << 16, 1}, {1 << 20, 1 << 16}, {5000, 3000}};
  Inflater inflater;
  for (const auto& input : inputs) {
    const uint32_t crc = zlibCrc(input.data);
    for (int level : levels)
      for (int strategy : strategies)
        for (int windowBits = 9; windowBits <= 15; ++windowBits) {
          const std::string stream = deflate(input.data, level, strategy, windowBits);
          for (const auto& piece : pieces) {
            // The byte-at-a-time runs of the large input, on the default strategy only:
            // the other combinations show nothing more and take long under the sanitizers.
            if (input.data.size() > 100000 && (piece[0] == 1 || piece[1] == 1) &&
                (strategy != Z_DEFAULT_STRATEGY || windowBits % 3 != 0))
              continue;
            const auto decoded = inflatePieces(&inflater, stream, piece[0], piece[1]);
            const std::string where = std::string(input.name) + " level " + std::to_string(level) + " strategy " +
                                      std::to_string(strategy) + " window " + std::to_string(windowBits) +
                                      " pieces " + std::to_string(piece[0]) + "/" + std::to_string(piece[1]);
            ASSERT_EQ(Inflater::kDone, decoded.status) << where;
            ASSERT_EQ(input.data.size(), decoded.data.size()) << where;
            ASSERT_TRUE(input.data == decoded.data) << where;
            ASSERT_EQ(crc, ourCrc(decoded.data)) << where;
          }
        }
  }
}

TEST(Inflate, WindowMemoryShortIsReportedAndPassesWithTheFault) {
  const std::string data = text(100000);
  const std::string stream = deflate(data, 6, Z_DEFAULT_STRATEGY, 15);
  Inflater inflater;
  platform::faultFailAllocations(0);
  EXPECT_EQ(Inflater::kNoMemory, inflatePieces(&inflater, stream, 4096, 4096).status);
  platform::faultReset();
  const auto decoded = inflatePieces(&inflater, stream, 4096, 4096);
  EXPECT_EQ(Inflater::kDone, decoded.status);
  EXPECT_TRUE(data == decoded.data);
}

TEST(Crc32, EqualsZlibOnRandomBuffersAndSplitPoints) {
  EXPECT_EQ(0u, archive::crc32Update(0, nullptr, 0));
  EXPECT_EQ(0xCBF43926u, ourCrc("123456789"));  // the check value of this CRC
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const std::string data = randomBytes(seed * 397, seed);
    const uint32_t whole = zlibCrc(data);
    ASSERT_EQ(whole, ourCrc(data)) << seed;
    for (size_t split : {size_t{0}, size_t{1}, data.size() / 3, data.size() - 1, data.size()}) {
      const uint32_t first = archive::crc32Update(0, data.data(), split);
      EXPECT_EQ(whole, archive::crc32Update(first, data.data() + split, data.size() - split)) << seed << " " << split;
    }
  }
}
