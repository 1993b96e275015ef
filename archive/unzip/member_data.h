// Streams one member's data out of the archive, piece by piece: the local header is
// checked, then the data is copied (method 0) or inflated (method 8, raw deflate,
// archive/common/inflater.h) into a sink, and its CRC-32 computed. No member is held whole in
// memory, and nothing past the member's own bytes is read: the data must end before
// the central directory, and inflating never writes more than the stored size.
//
// Failures (recorded with the member's name as detail):
//   3  the local header is missing or outside the archive ("local offset in central
//      hdr incorrect for "), a stored member's two sizes differ
//   2  the data runs past the end of the archive's member area, or the deflate
//      stream needs more than the compressed size
//   39 the data is damaged: inflate fails, gives more or fewer bytes than the
//      stored size, or a CRC-32 other than the stored one
//   42 a method other than 0 and 8
//   9  "Problem reading ZIP file": a read or seek of the archive fails
//   4  memory is short: "Error allocating memory from local heap" for the buffers
//      and the decoder, the member's name when the decoder takes its window
// A sink answers 0 to go on, or a code that ends the member.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "archive/unzip/failure.h"

namespace archive {
class Inflater;
}

namespace unzip {

struct ZipDirectory;

typedef int (*DataSink)(void* context, const uint8_t* data, size_t size);

// Buffers and inflate state reused for every member of a call.
class MemberReader {
 public:
  MemberReader() = default;
  ~MemberReader();
  MemberReader(const MemberReader&) = delete;
  MemberReader& operator=(const MemberReader&) = delete;

  // Allocates the buffers. 0, or 4 ("Error allocating memory from local heap").
  int init(Failure* failure);
  // Whether this engine can decode the member's method.
  static bool knownMethod(uint16_t method);
  // Decodes member i into sink. 0 or the failure code.
  int extract(const ZipDirectory& archive, uint32_t i, DataSink sink, void* sinkContext, Failure* failure);

 private:
  uint8_t* input_ = nullptr;
  uint8_t* output_ = nullptr;
  archive::Inflater* inflater_ = nullptr;
};

}  // namespace unzip
