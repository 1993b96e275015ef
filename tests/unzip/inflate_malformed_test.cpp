// Deflate streams written bit by bit: each valid one decodes to its bytes, each
// malformed one ends in the error it must give, whether the decoder gets it whole or
// a byte at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/common/inflater.h"
#include "tests/unzip/inflate_driver.h"

using archive::Inflater;
using inflate_test::inflatePieces;

namespace {

// Bits in deflate's order: values lowest bit first, prefix codes first bit first.
class Bits {
 public:
  Bits& value(uint32_t v, unsigned n) {
    for (unsigned i = 0; i < n; ++i) bit((v >> i) & 1);
    return *this;
  }
  Bits& code(uint32_t c, unsigned length) {
    for (unsigned i = length; i-- > 0;) bit((c >> i) & 1);
    return *this;
  }
  Bits& bytes(const std::string& b) {
    used_ = 8;
    out_ += b;
    return *this;
  }
  std::string done() const { return out_; }

 private:
  void bit(unsigned b) {
    if (used_ == 8) {
      out_.push_back(0);
      used_ = 0;
    }
    out_.back() = static_cast<char>(out_.back() | b << used_++);
  }
  std::string out_;
  unsigned used_ = 8;
};

// The canonical codes of a set of code lengths.
std::vector<uint32_t> canonical(const std::vector<int>& lengths) {
  std::vector<uint32_t> codes(lengths.size());
  uint32_t next = 0;
  for (int len = 1; len < 16; ++len, next <<= 1)
    for (size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] == len) codes[s] = next++;
  return codes;
}

// Lengths of n symbols, all 0 but those given.
std::vector<int> lengths(size_t n, std::vector<std::pair<int, int>> symbolLengths) {
  std::vector<int> l(n, 0);
  for (const auto& s : symbolLengths) l[static_cast<size_t>(s.first)] = s.second;
  return l;
}

const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A dynamic block's header up to its code lengths: the counts as stored (HLIT,
// HDIST, HCLEN fields) and the code-length code's lengths by symbol.
Bits dynamicStart(unsigned hlit, unsigned hdist, unsigned hclen, const std::vector<int>& codeLengthCode) {
  Bits b;
  b.value(1, 1).value(2, 2).value(hlit, 5).value(hdist, 5).value(hclen, 4);
  for (unsigned i = 0; i < hclen + 4; ++i) b.value(static_cast<uint32_t>(codeLengthCode[kOrder[i]]), 3);
  return b;
}

// A final dynamic block's header with these literal/length and distance code
// lengths, each written with a code-length code of sixteen 4-bit codes.
struct Dynamic {
  std::vector<int> literal, distance;
  std::vector<uint32_t> literalCodes, distanceCodes;
  Bits bits;
  Dynamic(std::vector<int> literalLengths, std::vector<int> distanceLengths)
      : literal(literalLengths), distance(distanceLengths), literalCodes(canonical(literal)),
        distanceCodes(canonical(distance)) {
    std::vector<int> codeLengthCode(19, 4);
    codeLengthCode[16] = codeLengthCode[17] = codeLengthCode[18] = 0;
    bits = dynamicStart(static_cast<unsigned>(literal.size() - 257), static_cast<unsigned>(distance.size() - 1), 15,
                 codeLengthCode);
    for (int l : literal) bits.code(static_cast<uint32_t>(l), 4);
    for (int l : distance) bits.code(static_cast<uint32_t>(l), 4);
  }
  Dynamic& symbol(int s) {
    bits.code(literalCodes[static_cast<size_t>(s)], static_cast<unsigned>(literal[static_cast<size_t>(s)]));
    return *this;
  }
  Dynamic& distanceSymbol(int s) {
    bits.code(distanceCodes[static_cast<size_t>(s)], static_cast<unsigned>(distance[static_cast<size_t>(s)]));
    return *this;
  }
  Dynamic& code(uint32_t c, unsigned length) {
    bits.code(c, length);
    return *this;
  }
  std::string done() const { return bits.done(); }
};

// A symbol of the fixed literal/length code.
Bits& fixedSymbol(Bits& b, int s) {
  if (s < 144) return b.code(static_cast<uint32_t>(0x30 + s), 8);
  if (s < 256) return b.code(static_cast<uint32_t>(0x190 + s - 144), 9);
  if (s < 280) return b.code(static_cast<uint32_t>(s - 256), 7);
  return b.code(static_cast<uint32_t>(0xC0 + s - 280), 8);
}

// A final fixed block: 'a', a match of 3 at distance symbol dist, then symbol last.
std::string fixedMatch(int distanceSymbol, int last = 256) {
  Bits b;
  b.value(1, 1).value(1, 2);
  fixedSymbol(b, 'a');
  fixedSymbol(b, 257).code(static_cast<uint32_t>(distanceSymbol), 5);
  fixedSymbol(b, last);
  return b.done();
}

std::string stored(const std::string& lengthBytes, const std::string& data) {
  return Bits().value(1, 1).value(0, 2).bytes(lengthBytes + data).done();
}

// 'a' to 'o' with codes of 1 to 15 bits and the end of block with 15: most codes are
// longer than the decoder's table.
std::vector<int> skewedLiterals() {
  std::vector<int> l(257, 0);
  for (int i = 0; i < 15; ++i) l[static_cast<size_t>('a' + i)] = i + 1;
  l[256] = 15;
  return l;
}

// Distance symbol 0 (distance 1) with a 15-bit code, 1 to 14 with 1 to 14 bits.
std::vector<int> skewedDistances() {
  std::vector<int> l(16, 0);
  for (int i = 1; i < 15; ++i) l[static_cast<size_t>(i)] = i;
  l[0] = l[15] = 15;
  return l;
}

}  // namespace

TEST(InflateMalformed, EachStreamGivesItsResult) {
  const std::vector<int> noDistances(1, 0);
  const std::vector<int> aEndMatch = lengths(258, {{'a', 1}, {256, 2}, {257, 2}});
  std::vector<int> clTooMany(19, 1);
  std::vector<int> sixteenFourBitCodes(19, 4);  // a complete code-length code
  sixteenFourBitCodes[16] = sixteenFourBitCodes[17] = sixteenFourBitCodes[18] = 0;
  const struct {
    const char* name;
    std::string stream;
    Inflater::Status status;
    std::string data;  // for kDone
  } cases[] = {
      {"stored block", stored(std::string("\x05\x00\xFA\xFF", 4), "hello"), Inflater::kDone, "hello"},
      {"bytes after the final block are left alone", stored(std::string("\x05\x00\xFA\xFF", 4), "hello") + "junk",
       Inflater::kDone, "hello"},
      {"empty stored block", stored(std::string("\0\0\xFF\xFF", 4), ""), Inflater::kDone, ""},
      {"no input", "", Inflater::kNeedInput, ""},
      {"block type 3", Bits().value(1, 1).value(3, 2).done(), Inflater::kDamaged, ""},
      {"stored length with a wrong complement", stored(std::string("\x05\0\0\0", 4), "hello"), Inflater::kDamaged,
       ""},
      {"stored block cut short", stored(std::string("\x05\x00\xFA\xFF", 4), "he"), Inflater::kNeedInput, ""},
      {"fixed block", fixedMatch(0), Inflater::kDone, "aaaa"},
      {"fixed block without its end", fixedMatch(0).substr(0, 2), Inflater::kNeedInput, ""},
      {"literal/length code 286", fixedMatch(0, 286), Inflater::kDamaged, ""},
      {"literal/length code 287", fixedMatch(0, 287), Inflater::kDamaged, ""},
      {"distance code 30", fixedMatch(30), Inflater::kDamaged, ""},
      {"distance code 31", fixedMatch(31), Inflater::kDamaged, ""},
      {"distance before the start of the data", fixedMatch(1), Inflater::kDamaged, ""},
      {"dynamic block with a lone one-bit distance code",
       Dynamic(aEndMatch, {1}).symbol('a').symbol(257).distanceSymbol(0).symbol(256).done(), Inflater::kDone,
       "aaaa"},
      {"the unused half of a lone distance code",
        Dynamic(aEndMatch, {1}).symbol('a').symbol(257).code(1, 1).done(),Inflater::kDamaged, ""},
      {"a lone one-bit end of block", Dynamic(lengths(257, {{256, 1}}), noDistances).symbol(256).done(),
       Inflater::kDone, ""},
      {"the unused half of a lone end of block", Dynamic(lengths(257, {{256, 1}}), noDistances).code(1, 1).done(),
       Inflater::kDamaged, ""},
      {"codes longer than the table",
       Dynamic(skewedLiterals(), skewedDistances())
           .symbol('o').symbol('k').symbol('a').symbol(256).done(),
       Inflater::kDone, "oka"},
      {"distance codes longer than the table",
       Dynamic(lengths(258, {{'a', 1}, {256, 2}, {257, 2}}), skewedDistances())
           .symbol('a').symbol(257).distanceSymbol(0).symbol(256).done(),
       Inflater::kDone, "aaaa"},
      {"literal/length code without an end of block", Dynamic(lengths(257, {{'a', 1}, {'b', 1}}), {1}).done(),
       Inflater::kDamaged, ""},
      {"over-subscribed literal/length code",
       Dynamic(lengths(257, {{'a', 1}, {'b', 1}, {256, 1}}), {1}).done(), Inflater::kDamaged, ""},
      {"incomplete literal/length code", Dynamic(lengths(257, {{'a', 1}, {256, 2}}), {1}).done(),
       Inflater::kDamaged, ""},
      {"incomplete distance code of two codes", Dynamic(aEndMatch, {2, 2}).done(), Inflater::kDamaged, ""},
      {"over-subscribed distance code", Dynamic(aEndMatch, {1, 1, 1}).done(), Inflater::kDamaged, ""},
      {"287 literal/length codes", dynamicStart(30, 0, 15, sixteenFourBitCodes).done(),
       Inflater::kDamaged, ""},
      {"31 distance codes", dynamicStart(0, 30, 15, sixteenFourBitCodes).done(),
       Inflater::kDamaged, ""},
      {"over-subscribed code-length code", dynamicStart(0, 0, 15, clTooMany).done(),
       Inflater::kDamaged, ""},
      {"incomplete code-length code", dynamicStart(0, 0, 0, lengths(19, {{0, 1}})).done(),
       Inflater::kDamaged, ""},
      // Code-length code: 0 is '0', the repeat symbol '1'.
      {"repeat with no length before it",
       dynamicStart(0, 0, 0, lengths(19, {{0, 1}, {16, 1}})).code(1, 1).value(0, 2).done(),
       Inflater::kDamaged, ""},
      // Code-length code: 18 is '0', 1 is '10', 17 is '11'. 256 zeros, a 1 for the end
      // of block (a valid set so far), then 3 zeros where one length is left.
      {"repeat past the lengths' count",
       dynamicStart(0, 0, 14, lengths(19, {{18, 1}, {1, 2}, {17, 2}}))
           .code(0, 1).value(127, 7).code(0, 1).value(107, 7).code(2, 2).code(3, 2).value(0, 3).done(),
       Inflater::kDamaged, ""},
      // No code-length code at all: each length reads as 0 from one bit, as zlib reads it.
      {"no code-length code, lengths cut short", dynamicStart(0, 0, 15, std::vector<int>(19, 0)).done(),
       Inflater::kNeedInput, ""},
      {"no code-length code", dynamicStart(0, 0, 15, std::vector<int>(19, 0)).bytes(std::string(40, '\0')).done(),
       Inflater::kDamaged, ""},
  };
  for (const auto& c : cases) {
    for (size_t piece : {size_t{1}, size_t{1} << 20}) {
      Inflater inflater;
      const auto decoded = inflatePieces(&inflater, c.stream, piece, 7);
      EXPECT_EQ(c.status, decoded.status) << c.name << ", pieces of " << piece;
      if (c.status == Inflater::kDone) {
        EXPECT_EQ(c.data, decoded.data) << c.name;
      }
      if (c.status == Inflater::kDamaged) {  // and stays damaged
        EXPECT_EQ(Inflater::kDamaged, inflater.run()) << c.name;
      }
    }
  }
}

TEST(InflateMalformed, ANewStreamAfterADamagedOneStartsClean) {
  // The broken dynamic block took the place of the fixed code's tables: the fixed
  // block that follows must not find them there.
  const std::string broken =
      dynamicStart(0, 0, 0, lengths(19, {{0, 1}, {16, 1}})).code(1, 1).value(0, 2).done();
  Inflater inflater;
  for (int round = 0; round < 2; ++round) {
    const auto fixed = inflatePieces(&inflater, fixedMatch(0), 1, 3);
    EXPECT_EQ(Inflater::kDone, fixed.status);
    EXPECT_EQ("aaaa", fixed.data);
    EXPECT_EQ(Inflater::kDamaged, inflatePieces(&inflater, broken, 100, 100).status);
  }
}
