#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tilevane/mvt/proto_reader.h"

using tilevane::MvtFormatError;
using tilevane::detail::PackedVarints;
using tilevane::detail::ProtoReader;

namespace {

// Byte-at-a-time reading of a packed field: the values' low 32 bits, or the
// error the first bad varint gives.
std::string reference(const std::vector<std::uint8_t>& body, std::vector<std::uint32_t>& values) {
  const std::uint8_t* p = body.data();
  const std::uint8_t* end = p + body.size();
  try {
    while (p < end) values.push_back(static_cast<std::uint32_t>(ProtoReader::readVarint(p, end, "truncated")));
  } catch (const MvtFormatError& e) {
    return e.what();
  }
  return "";
}

std::string scanned(const std::vector<std::uint8_t>& body, std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> field{static_cast<std::uint8_t>(body.size())};
  field.insert(field.end(), body.begin(), body.end());
  ProtoReader r(field.data(), field.data() + field.size());
  try {
    const ProtoReader::Packed packed = r.packed();
    PackedVarints in(packed.begin);
    for (std::size_t i = 0; i < packed.count; ++i) values.push_back(in.next());
  } catch (const MvtFormatError& e) {
    return e.what() == std::string("truncated varint in packed field") ? "truncated" : e.what();
  }
  return "";
}

}  // namespace

// The word-wise scan of a packed field agrees with reading it byte by byte:
// same values, and the same verdict on varints cut off at the end or longer
// than ten bytes, wherever they fall against the eight-byte words.
TEST(ProtoReader, PackedScanMatchesByteWiseReading) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = rng() % 40;
    std::vector<std::uint8_t> body(size);
    // Mostly continuation bytes in some rounds, so long runs occur.
    const unsigned continuationPercent = round % 3 == 0 ? 90 : 40;
    for (auto& b : body) b = static_cast<std::uint8_t>((rng() % 128) | (rng() % 100 < continuationPercent ? 0x80 : 0));
    std::vector<std::uint32_t> expected, actual;
    const std::string expectedError = reference(body, expected);
    const std::string actualError = scanned(body, actual);
    ASSERT_EQ(actualError, expectedError) << "round " << round;
    if (expectedError.empty()) ASSERT_EQ(actual, expected) << "round " << round;
  }
}
