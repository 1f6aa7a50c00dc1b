#pragma once
// A minimal bounded protocol-buffer reader over a byte range. Every read
// checks the range first, so a malformed message fails with MvtFormatError
// and never reads outside the buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane::detail {

class ProtoReader {
 public:
  ProtoReader(const std::uint8_t* begin, const std::uint8_t* end) : pos_(begin), end_(end) {}

  bool atEnd() const { return pos_ >= end_; }
  const std::uint8_t* position() const { return pos_; }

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

  // Packed varints kept as their low 32 bits.
  void packedUint32(std::vector<std::uint32_t>& out) {
    ProtoReader p = payload("truncated packed field");
    out.clear();
    // One varint ends at every byte without the continuation bit, so the
    // count is known (and bounded by the payload) before allocating.
    std::size_t count = 0;
    for (const std::uint8_t* c = p.pos_; c < p.end_; ++c) count += (*c & 0x80) == 0;
    // Written through a pointer: the size is known, so no per-item checks.
    out.resize(count);
    std::uint32_t* w = out.data();
    const std::uint8_t* q = p.pos_;
    while (q < p.end_) {
      // Fast paths for the common one- and two-byte varints.
      if (!(q[0] & 0x80)) {
        *w++ = *q++;
        continue;
      }
      if (p.end_ - q >= 2 && !(q[1] & 0x80)) {
        *w++ = static_cast<std::uint32_t>(q[0] & 0x7f) | static_cast<std::uint32_t>(q[1]) << 7;
        q += 2;
        continue;
      }
      // A varint without its last byte is not counted above; the read below
      // fails on it before anything is written past the counted size.
      const auto v = static_cast<std::uint32_t>(readVarint(q, p.end_, "truncated varint in packed field"));
      *w++ = v;
    }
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

  const std::uint8_t* pos_;
  const std::uint8_t* end_;
};

}  // namespace tilevane::detail
