// A decoder of raw deflate data (stored, fixed and dynamic blocks, no zlib or gzip
// wrapper), small enough for the installer image. It streams both ways: the caller
// hands in the input piece by piece and takes the output out of a buffer of its own,
// as much as fits each time. The 32 KB of history that matches reach back into is a
// window of the decoder's own, taken through the engines' counted memory on the
// first run.
//
// Every malformed stream ends in kDamaged (and stays there until reset): a reserved
// block type, a stored length whose complement is wrong, an over-subscribed or
// incomplete code (a lone one-bit code is allowed for distances and, when it is the
// end of the block, for literals and lengths), a repeat with no length before it or
// past the end of the lengths, a literal/length code without an end of block, the
// codes 286, 287, 30 and 31, a distance before the start of the data. Input that ends
// within the stream is kNeedInput: nothing more can be done until more is given.
// Bytes after the final block are left alone.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace archive {

class Inflater {
 public:
  enum Status {
    kDone,        // the final block has ended
    kNeedInput,   // every input byte is used and the stream goes on
    kOutputFull,  // the output space is full and there is more to write
    kDamaged,     // the data is not a deflate stream
    kNoMemory,    // the window could not be had
  };

  Inflater() = default;
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Back to the start of a new stream (the window's memory is kept).
  void reset();
  // Decodes from nextIn/availIn into nextOut/availOut, advancing both.
  Status run();

  const uint8_t* nextIn = nullptr;
  size_t availIn = 0;
  uint8_t* nextOut = nullptr;
  size_t availOut = 0;

  static constexpr unsigned kRootBits = 10;  // codes up to this long take one look-up

  // A canonical prefix code: a table indexed by the next kRootBits bits of the input
  // for the short codes, and the lengths' counts and symbols in code order for the
  // walk that decodes the longer ones.
  struct Code {
    uint16_t count[16];
    uint16_t symbol[288];
    uint16_t table[1u << kRootBits];  // symbol << 4 | code length; 0 for a longer code
  };

 private:
  enum Mode : uint8_t {
    kHeader,
    kStoredLength,
    kStoredCopy,
    kTableSizes,
    kCodeLengthCode,
    kCodeLengths,
    kCodes,
    kFinished,
    kBroken,
  };

  void saveWindow(const uint8_t* start, size_t size);
  bool startCodeLengths();
  bool finishCodeLengths();

  uint64_t bits_ = 0;    // input bits not yet used, the first in the lowest bit
  unsigned count_ = 0;   // how many
  Mode mode_ = kHeader;
  bool final_ = false;   // this block is the last
  bool fixed_ = false;   // the codes are the fixed ones
  unsigned copyLength_ = 0, copyDistance_ = 0;  // a match cut short by the output space
  unsigned storedLeft_ = 0;
  unsigned lengthCount_ = 0, distanceCount_ = 0, codeLengthCount_ = 0, have_ = 0;
  uint8_t lengths_[288 + 32];
  Code literals_, distances_;
  uint8_t* window_ = nullptr;
  size_t windowNext_ = 0, windowHave_ = 0;
};

}  // namespace archive
