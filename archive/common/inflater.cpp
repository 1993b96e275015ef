#include "archive/common/inflater.h"

#include <string.h>

#include "platform/memory.h"

namespace archive {

namespace {

constexpr size_t kWindowSize = 32768;
constexpr unsigned kRootMask = (1u << Inflater::kRootBits) - 1;
// A table entry no code reaches: the unused half of a lone one-bit code.
constexpr uint16_t kInvalidEntry = 511 << 4 | 1;

const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The order in which a dynamic block gives the lengths of the code-length code.
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

inline unsigned distanceExtra(unsigned symbol) { return symbol < 4 ? 0 : (symbol >> 1) - 1; }

inline uint64_t lowBits(uint64_t bits, unsigned n) { return bits & ((uint64_t{1} << n) - 1); }

// Builds the code of lengths[0..n). False when it is over-subscribed, or incomplete
// other than as deflate allows: no code at all or one code of one bit, for the
// literal/length and distance codes only (loneAllowed).
bool buildCode(Inflater::Code* code, const uint8_t* lengths, unsigned n, bool loneAllowed) {
  memset(code->count, 0, sizeof code->count);
  for (unsigned s = 0; s < n; ++s) ++code->count[lengths[s]];
  code->count[0] = 0;
  int left = 1;
  unsigned longest = 0;
  for (unsigned len = 1; len < 16; ++len) {
    left = (left << 1) - code->count[len];
    if (left < 0) return false;
    if (code->count[len]) longest = len;
  }
  if (left > 0 && !(loneAllowed && longest <= 1)) return false;

  uint16_t offset[16];
  offset[1] = 0;
  for (unsigned len = 1; len < 15; ++len) offset[len + 1] = offset[len] + code->count[len];
  for (unsigned s = 0; s < n; ++s)
    if (lengths[s]) code->symbol[offset[lengths[s]]++] = static_cast<uint16_t>(s);

  // Canonical codes in order of length, then symbol; the input gives their bits
  // first-bit-first, so the table index is the code reversed.
  memset(code->table, 0, sizeof code->table);
  unsigned next = 0, index = 0;
  for (unsigned len = 1; len <= Inflater::kRootBits; ++len, next <<= 1) {
    for (unsigned k = 0; k < code->count[len]; ++k, ++next) {
      unsigned reversed = 0;
      for (unsigned bit = 0; bit < len; ++bit) reversed |= ((next >> bit) & 1) << (len - 1 - bit);
      const uint16_t entry = static_cast<uint16_t>(code->symbol[index++] << 4 | len);
      for (unsigned i = reversed; i <= kRootMask; i += 1u << len) code->table[i] = entry;
    }
  }
  if (left > 0)
    for (uint16_t& entry : code->table)
      if (!entry) entry = kInvalidEntry;
  return true;
}

enum : int { kShort = -1, kInvalid = -2 };

// Decodes one symbol from the n bits at hand: its value and length, kShort when the
// bits end first, kInvalid when no code matches.
inline int decode(const Inflater::Code& code, uint64_t bits, unsigned n, unsigned* used) {
  const unsigned entry = code.table[bits & kRootMask];
  if (entry) {
    *used = entry & 15;
    return *used <= n ? static_cast<int>(entry >> 4) : kShort;
  }
  // A code longer than the table: walk the lengths one bit at a time.
  int value = 0, first = 0, index = 0;
  for (unsigned len = 1; len < 16; ++len) {
    if (len > n) return kShort;
    value |= static_cast<int>((bits >> (len - 1)) & 1);
    const int count = code.count[len];
    if (value - first < count) {
      *used = len;
      return code.symbol[index + value - first];
    }
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return kInvalid;
}

}  // namespace

Inflater::~Inflater() { platform::memoryFree(window_); }

void Inflater::reset() {
  bits_ = 0;
  count_ = 0;
  mode_ = kHeader;
  final_ = false;
  copyLength_ = 0;
  windowNext_ = windowHave_ = 0;
}

void Inflater::saveWindow(const uint8_t* start, size_t size) {
  if (size >= kWindowSize) {
    memcpy(window_, start + size - kWindowSize, kWindowSize);
    windowNext_ = 0;
    windowHave_ = kWindowSize;
    return;
  }
  const size_t first = size < kWindowSize - windowNext_ ? size : kWindowSize - windowNext_;
  memcpy(window_ + windowNext_, start, first);
  memcpy(window_, start + first, size - first);
  windowNext_ = (windowNext_ + size) & (kWindowSize - 1);
  windowHave_ = windowHave_ + size < kWindowSize ? windowHave_ + size : kWindowSize;
}

bool Inflater::startCodeLengths() {
  fixed_ = false;  // the code-length code takes the literals' place
  have_ = 0;
  mode_ = kCodeLengths;
  unsigned given = 0;
  for (unsigned s = 0; s < 19; ++s) given |= lengths_[s];
  if (!given) {
    // No code at all: every length reads as 0 from one bit, and the block fails for
    // want of an end of block, where zlib fails it too (a stream cut short in these
    // lengths needs more input for both).
    for (uint16_t& entry : literals_.table) entry = 0 << 4 | 1;
    return true;
  }
  return buildCode(&literals_, lengths_, 19, false);
}

bool Inflater::finishCodeLengths() {
  if (lengths_[256] == 0) return false;  // no end of block
  mode_ = kCodes;
  return buildCode(&literals_, lengths_, lengthCount_, true) &&
         buildCode(&distances_, lengths_ + lengthCount_, distanceCount_, true);
}

Inflater::Status Inflater::run() {
  if (!window_) {
    window_ = static_cast<uint8_t*>(platform::memoryAllocate(kWindowSize));
    if (!window_) return kNoMemory;
  }
  const uint8_t* in = nextIn;
  const uint8_t* const inEnd = in + availIn;
  uint8_t* const outStart = nextOut;
  uint8_t* out = outStart;
  uint8_t* const outEnd = out + availOut;
  uint64_t bits = bits_;
  unsigned n = count_;
  Status status = kNeedInput;

  // Tops the bits up to at least 56, or as far as the input goes. Eight bytes at a
  // time where there are eight: the bits above n are then the next byte's own, and
  // are put there again unchanged by the next top-up.
  auto refill = [&] {
    if (inEnd - in >= 8) {
      uint64_t word;
      memcpy(&word, in, 8);
      bits |= word << n;  // deflate is little-endian, and so are the targets
      in += (63 - n) >> 3;
      n |= 56;
    } else {
      while (n < 56 && in != inEnd) {
        bits |= uint64_t{*in++} << n;
        n += 8;
      }
    }
  };
  auto drop = [&](unsigned k) {
    bits >>= k;
    n -= k;
  };
  // Copies a match of length bytes from distance back, cut at the output's end; the
  // part that does not fit waits in copyLength_.
  auto copyMatch = [&](unsigned length, unsigned distance) {
    const size_t room = static_cast<size_t>(outEnd - out);
    if (length > room) {
      copyLength_ = length - static_cast<unsigned>(room);
      copyDistance_ = distance;
      length = static_cast<unsigned>(room);
    } else {
      copyLength_ = 0;
    }
    const size_t written = static_cast<size_t>(out - outStart);
    if (distance > written) {  // from the window, then from the start of this output
      size_t from = (windowNext_ - (distance - written)) & (kWindowSize - 1);
      unsigned fromWindow = distance - static_cast<unsigned>(written);
      if (fromWindow > length) fromWindow = length;
      length -= fromWindow;
      while (fromWindow--) {
        *out++ = window_[from];
        from = (from + 1) & (kWindowSize - 1);
      }
      if (!length) return;
    }
    const uint8_t* from = out - distance;
    uint8_t* const end = out + length;
    if (distance >= 8 && outEnd - end >= 8) {
      // Eight at a time, a few bytes past the end, that later output overwrites.
      for (; out < end; out += 8, from += 8) memcpy(out, from, 8);
    } else if (distance == 1) {
      memset(out, out[-1], length);
    } else {
      for (; out < end; ++out, ++from) *out = *from;
    }
    out = end;
  };

  for (;;) {
    switch (mode_) {
      case kHeader: {
        refill();
        if (n < 3) goto save;
        final_ = bits & 1;
        const unsigned type = (bits >> 1) & 3;
        drop(3);
        if (type == 0) {
          drop(n & 7);  // a stored block starts on a byte
          mode_ = kStoredLength;
        } else if (type == 1) {
          if (!fixed_) {
            memset(lengths_, 8, 144);
            memset(lengths_ + 144, 9, 112);
            memset(lengths_ + 256, 7, 24);
            memset(lengths_ + 280, 8, 8);
            memset(lengths_ + 288, 5, 32);
            buildCode(&literals_, lengths_, 288, false);
            buildCode(&distances_, lengths_ + 288, 32, false);
            fixed_ = true;
          }
          mode_ = kCodes;
        } else if (type == 2) {
          mode_ = kTableSizes;
        } else {
          goto damaged;
        }
        break;
      }
      case kStoredLength: {
        refill();
        if (n < 32) goto save;
        const unsigned length = bits & 0xFFFF;
        if (length != (~(bits >> 16) & 0xFFFF)) goto damaged;
        drop(32);
        storedLeft_ = length;
        mode_ = kStoredCopy;
        break;
      }
      case kStoredCopy:
        while (storedLeft_) {
          if (out == outEnd) goto outputFull;
          if (n) {  // whole bytes taken in ahead
            *out++ = static_cast<uint8_t>(bits);
            drop(8);
            --storedLeft_;
            continue;
          }
          bits = 0;  // nothing of the input may stay in it once the input is copied directly
          if (in == inEnd) goto save;
          size_t take = static_cast<size_t>(inEnd - in);
          if (take > storedLeft_) take = storedLeft_;
          if (take > static_cast<size_t>(outEnd - out)) take = static_cast<size_t>(outEnd - out);
          memcpy(out, in, take);
          in += take;
          out += take;
          storedLeft_ -= static_cast<unsigned>(take);
        }
        mode_ = final_ ? kFinished : kHeader;
        break;
      case kTableSizes:
        refill();
        if (n < 14) goto save;
        lengthCount_ = 257 + (bits & 31);
        distanceCount_ = 1 + ((bits >> 5) & 31);
        codeLengthCount_ = 4 + ((bits >> 10) & 15);
        drop(14);
        if (lengthCount_ > 286 || distanceCount_ > 30) goto damaged;
        memset(lengths_, 0, 19);
        have_ = 0;
        mode_ = kCodeLengthCode;
        break;
      case kCodeLengthCode:
        while (have_ < codeLengthCount_) {
          refill();
          if (n < 3) goto save;
          lengths_[kCodeLengthOrder[have_++]] = bits & 7;
          drop(3);
        }
        if (!startCodeLengths()) goto damaged;
        break;
      case kCodeLengths: {
        const unsigned total = lengthCount_ + distanceCount_;
        while (have_ < total) {
          refill();
          unsigned used = 0;
          const int symbol = decode(literals_, bits, n, &used);
          if (symbol == kShort) goto save;
          if (symbol < 16) {
            drop(used);
            lengths_[have_++] = static_cast<uint8_t>(symbol);
            continue;
          }
          const unsigned extra = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
          if (used + extra > n) goto save;
          const unsigned repeat = (symbol == 18 ? 11 : 3) + static_cast<unsigned>(lowBits(bits >> used, extra));
          if (symbol == 16 && have_ == 0) goto damaged;
          if (repeat > total - have_) goto damaged;
          drop(used + extra);
          memset(lengths_ + have_, symbol == 16 ? lengths_[have_ - 1] : 0, repeat);
          have_ += repeat;
        }
        if (!finishCodeLengths()) goto damaged;
        break;
      }
      case kCodes:
        if (copyLength_) {
          if (out == outEnd) goto outputFull;
          copyMatch(copyLength_, copyDistance_);
          if (copyLength_) goto outputFull;
        }
        for (;;) {
          refill();
          unsigned used = 0;
          const int symbol = decode(literals_, bits, n, &used);
          if (symbol < 256) {
            if (symbol == kShort) goto save;
            if (symbol == kInvalid) goto damaged;
            if (out == outEnd) goto outputFull;
            *out++ = static_cast<uint8_t>(symbol);
            drop(used);
            continue;
          }
          if (symbol == 256) {
            drop(used);
            mode_ = final_ ? kFinished : kHeader;
            break;
          }
          if (symbol > 285) goto damaged;
          // A match: its length, then its distance, taken whole or not at all.
          unsigned extra = kLengthExtra[symbol - 257];
          if (used + extra > n) goto save;
          const unsigned length =
              kLengthBase[symbol - 257] + static_cast<unsigned>(lowBits(bits >> used, extra));
          const uint64_t rest = bits >> (used + extra);
          const unsigned restCount = n - used - extra;
          unsigned distanceUsed = 0;
          const int distanceSymbol = decode(distances_, rest, restCount, &distanceUsed);
          if (distanceSymbol == kShort) goto save;
          if (distanceSymbol < 0 || distanceSymbol > 29) goto damaged;
          extra = distanceExtra(static_cast<unsigned>(distanceSymbol));
          if (distanceUsed + extra > restCount) goto save;
          const unsigned distance =
              kDistanceBase[distanceSymbol] + static_cast<unsigned>(lowBits(rest >> distanceUsed, extra));
          if (distance > windowHave_ + static_cast<size_t>(out - outStart)) goto damaged;
          if (out == outEnd) goto outputFull;
          bits = rest >> (distanceUsed + extra);
          n = restCount - distanceUsed - extra;
          copyMatch(length, distance);
          if (copyLength_) goto outputFull;
        }
        break;
      case kFinished:
        status = kDone;
        goto save;
      case kBroken:
        status = kDamaged;
        goto save;
    }
  }

outputFull:
  status = kOutputFull;
  goto save;
damaged:
  mode_ = kBroken;
  status = kDamaged;
save:
  bits_ = lowBits(bits, n);
  count_ = n;
  nextIn = in;
  availIn = static_cast<size_t>(inEnd - in);
  if (out != outStart) saveWindow(outStart, static_cast<size_t>(out - outStart));
  nextOut = out;
  availOut = static_cast<size_t>(outEnd - out);
  return status;
}

}  // namespace archive
