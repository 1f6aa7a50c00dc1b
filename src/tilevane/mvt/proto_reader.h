#pragma once
// A minimal bounded protocol-buffer reader over a byte range. Every read
// checks the range first, so a malformed message fails with MvtFormatError
// and never reads outside the buffer.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane::detail {

static_assert(std::endian::native == std::endian::little, "packed varints are scanned as little-endian words");

class ProtoReader {
 public:
  ProtoReader(const std::uint8_t* begin, const std::uint8_t* end) : origin_(begin), pos_(begin), end_(end) {}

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
    inner.origin_ = origin_;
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

  // A packed varint field whose bytes were checked: every varint ends inside
  // [begin, end) and none is longer than ten bytes, so PackedVarints can read
  // `count` values from `begin` without further checks.
  struct Packed {
    const std::uint8_t* begin = nullptr;
    const std::uint8_t* end = nullptr;
    std::size_t count = 0;
  };

  Packed packed() {
    const ProtoReader p = payload("truncated packed field");
    // One varint ends at every byte without the continuation bit. A run of
    // ten continuation bytes is too long; one left open at the end is cut.
    // Eight bytes at a time: the high bits mark continuation bytes, so the
    // varints ending in a word are the clear high bits, and a run of
    // continuation bytes carries over only from a word's last stop.
    std::size_t count = 0;
    unsigned run = 0;
    bool tooLong = false;
    const std::uint8_t* c = p.pos_;
    while (c < p.end_) {
      // The last word is filled up with continuation bytes, which end no
      // varint; `filler` of them are taken off the run again.
      const std::size_t n = std::min<std::ptrdiff_t>(p.end_ - c, 8);
      std::uint64_t word;
      if (n == 8) {
        std::memcpy(&word, c, 8);
      } else if (p.end_ - origin_ >= 8) {
        // The word ending at the field's end, with the bytes before `c`
        // (already counted, or outside the field) shifted out.
        std::memcpy(&word, p.end_ - 8, 8);
        word = (word >> (8 * (8 - n))) | (0x8080808080808080ull << (8 * n));
      } else {
        word = 0x8080808080808080ull;
        std::memcpy(&word, c, n);
      }
      c += n;
      const unsigned filler = static_cast<unsigned>(8 - n);
      const std::uint64_t stops = ~word & 0x8080808080808080ull;
      if (stops == 0) {
        run += static_cast<unsigned>(n);
        tooLong |= run >= 10;
        continue;
      }
      // One per stop byte, summed into the top byte.
      count += static_cast<std::size_t>(((stops >> 7) * 0x0101010101010101ull) >> 56);
      // Low bytes of the word come first in the buffer.
      run += static_cast<unsigned>(std::countr_zero(stops)) / 8;
      tooLong |= run >= 10;
      run = static_cast<unsigned>(std::countl_zero(stops)) / 8 - filler;
    }
    if (tooLong) throw MvtFormatError("varint too long");
    if (run != 0) throw MvtFormatError("truncated varint in packed field");
    return {p.pos_, p.end_, count};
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

  // Start of the whole message this reader lies in: bytes from there on may
  // be read (but not used) when scanning whole words.
  const std::uint8_t* origin_;
  const std::uint8_t* pos_;
  const std::uint8_t* end_;
};

// Reads the varints of a checked packed field (see ProtoReader::packed) as
// their low 32 bits.
class PackedVarints {
 public:
  explicit PackedVarints(const std::uint8_t* p) : p_(p) {}

  std::uint32_t next() {
    std::uint32_t b = *p_++;
    if (!(b & 0x80)) return b;
    std::uint32_t v = b & 0x7f;
    b = *p_++;
    v |= (b & 0x7f) << 7;
    if (!(b & 0x80)) return v;
    b = *p_++;
    v |= (b & 0x7f) << 14;
    if (!(b & 0x80)) return v;
    b = *p_++;
    v |= (b & 0x7f) << 21;
    if (!(b & 0x80)) return v;
    b = *p_++;
    v |= b << 28;  // only the low four bits of this group fit
    if (!(b & 0x80)) return v;
    // Higher groups lie above bit 31.
    while (*p_++ & 0x80) {
    }
    return v;
  }

 private:
  const std::uint8_t* p_;
};

}  // namespace tilevane::detail
