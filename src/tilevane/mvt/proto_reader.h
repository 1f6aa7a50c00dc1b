#pragma once
// A minimal bounded protocol-buffer reader over a byte range. Every read
// checks the range first, so a malformed message fails with MvtFormatError
// and never reads outside the buffer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane::detail {

static_assert(std::endian::native == std::endian::little, "packed varints are scanned as little-endian words");

class ProtoReader {
 public:
  ProtoReader(const std::uint8_t* begin, const std::uint8_t* end) : readable_(end), pos_(begin), end_(end) {}

  bool atEnd() const { return pos_ >= end_; }
  const std::uint8_t* position() const { return pos_; }
  const std::uint8_t* end() const { return end_; }

  // Up to 10 groups of 7 bits, least significant first, modulo 2^64.
  std::uint64_t varint() { return readVarint(pos_, end_, "truncated varint"); }

  static std::uint64_t readVarint(const std::uint8_t*& p, const std::uint8_t* end, const char* truncated) {
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
      if (p >= end) throw MvtFormatError(truncated);
      const std::uint8_t b = *p++;
      value |= static_cast<std::uint64_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) return value;
    }
    throw MvtFormatError("varint too long");
  }

  // Length-delimited payload; returns a reader over it and moves past it.
  ProtoReader payload(const char* truncated) {
    const std::uint64_t length = varint();
    if (length > static_cast<std::uint64_t>(end_ - pos_)) throw MvtFormatError(truncated);
    ProtoReader inner(pos_, pos_ + length);
    inner.readable_ = readable_;
    pos_ += length;
    return inner;
  }

  std::string text() {
    const ProtoReader p = payload("truncated string");
    return std::string(reinterpret_cast<const char*>(p.pos_), static_cast<std::size_t>(p.end_ - p.pos_));
  }

  double fixed32Float() {
    if (end_ - pos_ < 4) throw MvtFormatError("truncated float");
    std::uint32_t bits = loadLe32();
    float f;
    std::memcpy(&f, &bits, 4);
    return static_cast<double>(f);
  }

  double fixed64Double() {
    if (end_ - pos_ < 8) throw MvtFormatError("truncated double");
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(pos_[i]) << (8 * i);
    pos_ += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }

  // A packed varint field's bytes, not yet checked (decodePackedVarints
  // checks them as it reads them), and how far whole words may be loaded.
  struct PackedBytes {
    const std::uint8_t* begin = nullptr;
    const std::uint8_t* end = nullptr;
    const std::uint8_t* readable = nullptr;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
  };

  PackedBytes packedBytes() {
    const ProtoReader p = payload("truncated packed field");
    return {p.pos_, p.end_, readable_};
  }

  void skip(std::uint32_t wireType) {
    switch (wireType) {
      case 0:
        varint();
        return;
      case 1:
        advance(8);
        return;
      case 2: {
        const std::uint64_t length = varint();
        if (length > static_cast<std::uint64_t>(end_ - pos_)) throw MvtFormatError("truncated field");
        pos_ += length;
        return;
      }
      case 5:
        advance(4);
        return;
      default:
        throw MvtFormatError("unsupported wire type " + std::to_string(wireType));
    }
  }

 private:
  void advance(std::ptrdiff_t n) {
    if (end_ - pos_ < n) throw MvtFormatError("truncated field");
    pos_ += n;
  }

  std::uint32_t loadLe32() {
    const std::uint32_t v = static_cast<std::uint32_t>(pos_[0]) | static_cast<std::uint32_t>(pos_[1]) << 8 |
                            static_cast<std::uint32_t>(pos_[2]) << 16 | static_cast<std::uint32_t>(pos_[3]) << 24;
    pos_ += 4;
    return v;
  }

  // End of the whole message this reader lies in: bytes before it may be
  // loaded (but not used) when reading whole words.
  const std::uint8_t* readable_;
  const std::uint8_t* pos_;
  const std::uint8_t* end_;
};

// How many values past a packed field's byte count decodePackedVarints may
// write (and later overwrite or leave beyond what it returns).
inline constexpr std::size_t kPackedSlack = 8;

// Widens the eight bytes of `word` (little-endian) to eight 32-bit values.
inline void widenBytes(std::uint64_t word, std::uint32_t* out) {
#if defined(__SSE2__)
  const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(word));
  const __m128i zero = _mm_setzero_si128();
  const __m128i halves = _mm_unpacklo_epi8(bytes, zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(halves, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(halves, zero));
#else
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint32_t>(word >> (8 * i)) & 0xff;
#endif
}

// Reads the varints of a packed field as their low 32 bits into `out`, which
// has room for one value per byte and kPackedSlack more, and returns how
// many there were; `bits` gets every value's bits or'ed in (and may get
// more: a bound on the values, not their union). Fails like reading them
// one by one would: on a varint longer than ten bytes or one cut off at the
// field's end.
//
// Eight bytes are read at a time, and the clear high bits of a word are the
// bytes that end a varint. Most of a tile's varints are one byte long: a
// word of them is widened at once. From any other word each varint that
// ends in it is cut out of its joined seven-bit groups, all from the one
// load (reading the next varint never waits on a reload). Only the low 32
// bits are kept, as a 32-bit cast of a longer value would.
inline std::size_t decodePackedVarints(const ProtoReader::PackedBytes& field, std::uint32_t* out, std::uint32_t& bits) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint8_t* p = field.begin;
  const std::uint8_t* const end = field.end;
  std::uint32_t* o = out;
  // Every one-byte varint is below 0x80; the longer ones are or'ed here.
  std::uint32_t any = 0x7f;
  // Bytes past the field's end end no varint.
  auto inField = [&](std::ptrdiff_t left) {
    return left >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * left)) - 1;
  };
  while (p < end) {
    if (field.readable - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::ptrdiff_t left = end - p;
      const std::uint64_t continued = word & kHigh & inField(left);
      widenBytes(word, o);
      if (continued == 0) {
        const std::size_t n = left >= 8 ? 8 : static_cast<std::size_t>(left);
        o += n;
        p += n;
        continue;
      }
      std::uint64_t stops = ~word & kHigh & inField(left);
      if (stops != 0) {
        std::uint64_t groups = word & 0x7f7f7f7f7f7f7f7full;
        groups = (groups & 0x007f007f007f007full) | ((groups >> 1) & 0x3f803f803f803f80ull);
        groups = (groups & 0x00003fff00003fffull) | ((groups >> 2) & 0x0fffc0000fffc000ull);
        groups = (groups & 0x000000000fffffffull) | ((groups >> 4) & 0x00fffffff0000000ull);
        p += (63 - std::countl_zero(stops)) / 8 + 1;  // past the last varint ending here
        unsigned first = 0;  // first group of the varint being cut out
        do {
          const unsigned next = 7 * (static_cast<unsigned>(std::countr_zero(stops)) / 8 + 1);
          const auto value = static_cast<std::uint32_t>((groups >> first) & ((std::uint64_t{1} << (next - first)) - 1));
          *o++ = value;
          any |= value;
          first = next;
          stops &= stops - 1;
        } while (stops != 0);
        continue;
      }
    }
    // A varint with no stop in its word (long, or cut off at the end), or
    // one in the message's last bytes: read byte by byte.
    const auto value = static_cast<std::uint32_t>(ProtoReader::readVarint(p, end, "truncated varint in packed field"));
    *o++ = value;
    any |= value;
  }
  bits |= any;
  return static_cast<std::size_t>(o - out);
}

}  // namespace tilevane::detail
