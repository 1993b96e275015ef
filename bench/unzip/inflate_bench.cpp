// Decoding speed of the unzip engine's raw deflate decoder and CRC-32 against zlib's,
// on the same data in the same run.
//
//   inflate_bench RUNS FILE...
//
// Each file is deflated once with zlib (raw, level 9, as zip -9 writes members); then
// every stream is decoded RUNS times by each decoder, taking turns, into a 128 KB
// output buffer fed 64 KB of input at a time and with the CRC-32 of the output, as the
// engine does; then without the CRC; and the CRC-32 of every file alone. Prints the
// best time of each, in MB/s of output, and the ratios ours/zlib of the times. Both
// decoders must give the files' bytes.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "archive/common/crc32.h"
#include "archive/common/inflater.h"
#include "platform/memory.h"

// The decoder's window through plain malloc: the bench has no fault seam.
namespace platform {
void* memoryAllocate(size_t size) { return malloc(size ? size : 1); }
void memoryFree(void* block) { free(block); }
}  // namespace platform

namespace {

constexpr size_t kInputPiece = 64 * 1024;
constexpr size_t kOutputSize = 128 * 1024;

struct Sample {
  std::string data, stream;
};

std::string readFile(const char* path) {
  std::string data;
  if (FILE* f = fopen(path, "rb")) {
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, got);
    fclose(f);
  }
  return data;
}

std::string deflateRaw(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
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

// The CRC of the output (or, without it, the output's size), so that nothing is
// optimised away and the bytes are checked.
uint32_t zlibInflate(z_stream* z, const std::string& stream, uint8_t* out, bool withCrc = true) {
  inflateReset(z);
  uint32_t crc = 0;
  size_t given = 0;
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    if (z->avail_in == 0) {
      const size_t piece = stream.size() - given < kInputPiece ? stream.size() - given : kInputPiece;
      z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data())) + given;
      z->avail_in = static_cast<uInt>(piece);
      given += piece;
    }
    z->next_out = out;
    z->avail_out = kOutputSize;
    result = inflate(z, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) return 0;
    const uInt got = static_cast<uInt>(kOutputSize - z->avail_out);
    crc = withCrc ? static_cast<uint32_t>(crc32(crc, out, got)) : crc + got;
  }
  return crc;
}

uint32_t ourInflate(archive::Inflater* inflater, const std::string& stream, uint8_t* out, bool withCrc = true) {
  inflater->reset();
  inflater->availIn = 0;
  uint32_t crc = 0;
  size_t given = 0;
  archive::Inflater::Status status = archive::Inflater::kOutputFull;
  while (status != archive::Inflater::kDone) {
    if (inflater->availIn == 0) {
      const size_t piece = stream.size() - given < kInputPiece ? stream.size() - given : kInputPiece;
      inflater->nextIn = reinterpret_cast<const uint8_t*>(stream.data()) + given;
      inflater->availIn = piece;
      given += piece;
    }
    inflater->nextOut = out;
    inflater->availOut = kOutputSize;
    status = inflater->run();
    if (status == archive::Inflater::kDamaged || status == archive::Inflater::kNoMemory ||
        (status == archive::Inflater::kNeedInput && given == stream.size()))
      return 0;
    const size_t got = kOutputSize - inflater->availOut;
    crc = withCrc ? archive::crc32Update(crc, out, got) : crc + static_cast<uint32_t>(got);
  }
  return crc;
}

// Times each run in turn, all of them once per round, and keeps the best time of
// each: a load on the machine that comes and goes falls on all of them alike.
template <size_t N, typename Run>
void bestSeconds(int rounds, Run (&runs)[N], double (&best)[N]) {
  for (double& b : best) b = 1e30;
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < N; ++i) {
      const auto start = std::chrono::steady_clock::now();
      runs[i]();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds < best[i]) best[i] = seconds;
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: inflate_bench RUNS FILE...\n");
    return 2;
  }
  const int rounds = atoi(argv[1]);
  std::vector<Sample> samples;
  double total = 0, compressed = 0;
  for (int i = 2; i < argc; ++i) {
    Sample s;
    s.data = readFile(argv[i]);
    s.stream = deflateRaw(s.data);
    total += static_cast<double>(s.data.size());
    compressed += static_cast<double>(s.stream.size());
    samples.push_back(std::move(s));
  }
  std::vector<uint8_t> out(kOutputSize);
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  archive::Inflater inflater;

  // Both must give every file's bytes (checked by CRC) before anything is timed.
  for (const Sample& s : samples) {
    const uint32_t expected = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(s.data.data()), static_cast<uInt>(s.data.size())));
    if (zlibInflate(&z, s.stream, out.data()) != expected || ourInflate(&inflater, s.stream, out.data()) != expected) {
      fprintf(stderr, "a decoder gave other bytes than the file's\n");
      return 1;
    }
  }
  volatile uint32_t sink = 0;
  std::function<void()> runs[] = {
      [&] {
        for (const Sample& s : samples) sink = sink + zlibInflate(&z, s.stream, out.data());
      },
      [&] {
        for (const Sample& s : samples) sink = sink + ourInflate(&inflater, s.stream, out.data());
      },
      [&] {
        for (const Sample& s : samples)
          sink = sink + static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data.data()),
                                                    static_cast<uInt>(s.data.size())));
      },
      [&] {
        for (const Sample& s : samples) sink = sink + archive::crc32Update(0, s.data.data(), s.data.size());
      },
      [&] {
        for (const Sample& s : samples) sink = sink + zlibInflate(&z, s.stream, out.data(), false);
      },
      [&] {
        for (const Sample& s : samples) sink = sink + ourInflate(&inflater, s.stream, out.data(), false);
      },
  };
  double best[6];
  bestSeconds(rounds, runs, best);
  const double zlibTime = best[0], ourTime = best[1], zlibCrcTime = best[2], ourCrcTime = best[3];
  inflateEnd(&z);

  const double mb = total / 1e6;
  printf("%zu files, %.1f MB, deflated to %.1f MB (zlib level 9), best of %d runs\n", samples.size(), mb,
         compressed / 1e6, rounds);
  printf("inflate with CRC   zlib %7.1f MB/s   ours %7.1f MB/s   time ratio ours/zlib %.2f\n", mb / zlibTime,
         mb / ourTime, ourTime / zlibTime);
  printf("inflate alone      zlib %7.1f MB/s   ours %7.1f MB/s   time ratio ours/zlib %.2f\n", mb / best[4],
         mb / best[5], best[5] / best[4]);
  printf("CRC-32 alone       zlib %7.1f MB/s   ours %7.1f MB/s   time ratio ours/zlib %.2f\n", mb / zlibCrcTime,
         mb / ourCrcTime, ourCrcTime / zlibCrcTime);
  return 0;
}
