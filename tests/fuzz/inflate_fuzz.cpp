// libFuzzer target for the unzip engine's raw deflate decoder, against zlib on the
// same bytes. The first byte chooses the sizes of the input pieces and the output
// space our decoder gets (a byte at a time up to large); zlib gets the rest whole.
//
// Whatever the bytes, both end the same way (the stream's end, damaged data, or
// the input used up within the stream), and the output they give is the same as far
// as both go (the whole of it at the stream's end).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "archive/common/inflater.h"

namespace {

void require(bool condition) {
  if (!condition) abort();
}

// Output beyond this is not compared (a few KB of deflate can claim megabytes).
constexpr size_t kOutputCap = 1 << 20;

enum class End { kDone, kNeedInput, kDamaged, kCapped };

End zlibInflate(const uint8_t* data, size_t size, std::string* out) {
  z_stream z{};
  require(inflateInit2(&z, -MAX_WBITS) == Z_OK);
  std::vector<uint8_t> buffer(64 * 1024);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  End end = End::kNeedInput;
  for (;;) {
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    const int result = inflate(&z, Z_NO_FLUSH);
    out->append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    if (result == Z_STREAM_END) {
      end = End::kDone;
      break;
    }
    if (result == Z_DATA_ERROR) {
      end = End::kDamaged;
      break;
    }
    require(result == Z_OK || result == Z_BUF_ERROR);
    if (out->size() >= kOutputCap) {
      end = End::kCapped;
      break;
    }
    if (z.avail_out != 0) break;  // all input used, the stream goes on
  }
  inflateEnd(&z);
  return end;
}

End ourInflate(const uint8_t* data, size_t size, size_t inPiece, size_t outPiece, std::string* out) {
  archive::Inflater inflater;
  std::vector<uint8_t> buffer(outPiece);
  size_t given = 0;
  for (;;) {
    if (inflater.availIn == 0 && given < size) {
      inflater.nextIn = data + given;
      inflater.availIn = size - given < inPiece ? size - given : inPiece;
      given += inflater.availIn;
    }
    inflater.nextOut = buffer.data();
    inflater.availOut = buffer.size();
    const archive::Inflater::Status status = inflater.run();
    require(inflater.availOut <= buffer.size() && inflater.nextOut == buffer.data() + buffer.size() - inflater.availOut);
    out->append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - inflater.availOut);
    switch (status) {
      case archive::Inflater::kDone:
        return End::kDone;
      case archive::Inflater::kDamaged:
        return End::kDamaged;
      case archive::Inflater::kNoMemory:
        abort();
      case archive::Inflater::kNeedInput:
        require(inflater.availIn == 0);
        if (given == size) return End::kNeedInput;
        break;
      case archive::Inflater::kOutputFull:
        require(inflater.availOut == 0);
        break;
    }
    if (out->size() >= kOutputCap) return End::kCapped;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const size_t kPieces[] = {1, 2, 3, 7, 64, 1000, 1 << 16, 1 << 20};
  const size_t inPiece = kPieces[data[0] & 7];
  const size_t outPiece = kPieces[(data[0] >> 3) & 7];
  ++data;
  --size;

  std::string theirs, ours;
  const End zlibEnd = zlibInflate(data, size, &theirs);
  const End ourEnd = ourInflate(data, size, inPiece, outPiece, &ours);
  const size_t common = ours.size() < theirs.size() ? ours.size() : theirs.size();
  require(memcmp(ours.data(), theirs.data(), common) == 0);
  if (zlibEnd == End::kCapped || ourEnd == End::kCapped) return 0;
  require(zlibEnd == ourEnd);
  if (zlibEnd == End::kDone) require(ours == theirs);
  return 0;
}
