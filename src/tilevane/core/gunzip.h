#pragma once
// gzip inflation (RFC 1952) of outside bytes with a cap on the inflated size,
// so a small hostile input cannot make us allocate without bound.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tilevane {

class GunzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxInflatedBytes = std::size_t{64} << 20;  // 64 MiB

// The inflated bytes of one gzip member. Throws GunzipError when the input is
// not gzip, is damaged or truncated, or would inflate past maxOutput bytes.
std::vector<std::uint8_t> gunzip(const std::uint8_t* data, std::size_t size, std::size_t maxOutput = kMaxInflatedBytes);

inline std::vector<std::uint8_t> gunzip(const std::vector<std::uint8_t>& bytes,
                                        std::size_t maxOutput = kMaxInflatedBytes) {
  return gunzip(bytes.data(), bytes.size(), maxOutput);
}

}  // namespace tilevane
