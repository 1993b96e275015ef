// Runs the raw deflate decoder over a whole stream, handing it the input in pieces
// of inPiece bytes and output space of outPiece bytes, as a caller with small
// buffers would.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/common/inflater.h"

namespace inflate_test {

struct Decoded {
  archive::Inflater::Status status;  // kDone, or the error or the kNeedInput it ended with
  std::string data;
};

inline Decoded inflatePieces(archive::Inflater* inflater, const std::string& stream, size_t inPiece,
                             size_t outPiece) {
  inflater->reset();
  Decoded result{archive::Inflater::kNeedInput, {}};
  std::vector<uint8_t> out(outPiece);
  size_t given = 0;
  inflater->availIn = 0;
  for (;;) {
    if (inflater->availIn == 0 && given < stream.size()) {
      const size_t piece = std::min(inPiece, stream.size() - given);
      inflater->nextIn = reinterpret_cast<const uint8_t*>(stream.data()) + given;
      inflater->availIn = piece;
      given += piece;
    }
    inflater->nextOut = out.data();
    inflater->availOut = out.size();
    result.status = inflater->run();
    result.data.append(reinterpret_cast<const char*>(out.data()), out.size() - inflater->availOut);
    if (result.status == archive::Inflater::kOutputFull) continue;
    if (result.status == archive::Inflater::kNeedInput && given < stream.size()) continue;
    return result;
  }
}

inline Decoded inflateWhole(const std::string& stream) {
  archive::Inflater inflater;
  return inflatePieces(&inflater, stream, stream.size() + 1, 1 << 16);
}

}  // namespace inflate_test
