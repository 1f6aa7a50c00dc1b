/*
 * Appends encoded fields to one growing buffer, and each writer returns the object so that calls
 * chain. Nested messages and packed fields are encoded in a Proto of their own first, because
 * their byte length has to precede their body. The free functions turn signed numbers and command
 * counts into the unsigned values that a packed field takes.
 */
#pragma once
// Builds protocol-buffer bytes by hand for decoder tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tilevane::testing {

class Proto {
 public:
  Proto& varint(std::uint64_t v) {
    // Seven bits go out per byte, lowest first, with the top bit set while more follow: 300 gives
    // AC 02.
    while (v >= 0x80) {
      bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Proto& key(std::uint32_t field, std::uint32_t wire) { return varint(field << 3 | wire); }
  Proto& field(std::uint32_t f, std::uint64_t v) { return key(f, 0).varint(v); }
  Proto& bytes(std::uint32_t f, const std::vector<std::uint8_t>& b) {
    key(f, 2).varint(b.size());
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  Proto& text(std::uint32_t f, const std::string& s) { return bytes(f, std::vector<std::uint8_t>(s.begin(), s.end())); }
  Proto& message(std::uint32_t f, const Proto& m) { return bytes(f, m.bytes_); }
  Proto& packed(std::uint32_t f, const std::vector<std::uint32_t>& values) {
    Proto inner;
    for (auto v : values) inner.varint(v);
    return bytes(f, inner.bytes_);
  }
  Proto& fixed32(std::uint32_t f, float v) {
    key(f, 5);
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes_.insert(bytes_.end(), b, b + 4);
    return *this;
  }
  Proto& fixed64(std::uint32_t f, double v) {
    key(f, 1);
    std::uint8_t b[8];
    std::memcpy(b, &v, 8);
    bytes_.insert(bytes_.end(), b, b + 8);
    return *this;
  }
  // Adds no key or length, so the bytes need not form a valid field.
  Proto& raw(const std::vector<std::uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const std::vector<std::uint8_t>& data() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Interleaves the signs so that small magnitudes stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
inline std::uint32_t zz(std::int32_t v) { return static_cast<std::uint32_t>((v << 1) ^ (v >> 31)); }
// The id takes the low three bits: cmd(2, 3) is 2 | 24 = 26.
inline std::uint32_t cmd(std::uint32_t id, std::uint32_t count) { return id | count << 3; }

}  // namespace tilevane::testing
