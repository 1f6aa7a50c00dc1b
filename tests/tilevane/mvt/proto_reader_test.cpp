#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tilevane/mvt/proto_reader.h"

using tilevane::MvtFormatError;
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

// The packed field inside a message, followed by `trailing` bytes of the
// message (which word-wise reading may load but must not use).
std::vector<std::uint8_t> message(const std::vector<std::uint8_t>& body, const std::vector<std::uint8_t>& trailing) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(body.size())};
  bytes.insert(bytes.end(), body.begin(), body.end());
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  return bytes;
}

std::string verdict(const MvtFormatError& e) {
  return e.what() == std::string("truncated varint in packed field") ? "truncated" : e.what();
}

std::string decoded(const std::vector<std::uint8_t>& bytes, std::vector<std::uint32_t>& values) {
  ProtoReader r(bytes.data(), bytes.data() + bytes.size());
  try {
    const ProtoReader::PackedBytes field = r.packedBytes();
    values.resize(field.size() + tilevane::detail::kPackedSlack);
    std::uint32_t bits = 0;
    values.resize(tilevane::detail::decodePackedVarints(field, values.data(), bits));
    for (const std::uint32_t v : values) EXPECT_EQ(v & ~bits, 0u) << "a bound on every value";
  } catch (const MvtFormatError& e) {
    return verdict(e);
  }
  return "";
}

}  // namespace

// Word-wise reading of a packed field agrees with reading it byte by byte:
// same values, and the same verdict on varints cut off
// at the end or longer than ten bytes, wherever they fall against the
// eight-byte words and whatever bytes follow the field in its message.
TEST(ProtoReader, PackedScanMatchesByteWiseReading) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = rng() % 40;
    std::vector<std::uint8_t> body(size);
    // Mostly continuation bytes in some rounds, so long runs occur; mostly
    // one-byte varints in others, as geometry is.
    const unsigned continuationPercent = round % 3 == 0 ? 90 : round % 3 == 1 ? 40 : 8;
    for (auto& b : body) b = static_cast<std::uint8_t>((rng() % 128) | (rng() % 100 < continuationPercent ? 0x80 : 0));
    std::vector<std::uint8_t> trailing(rng() % 10);
    for (auto& b : trailing) b = static_cast<std::uint8_t>(rng());
    const auto bytes = message(body, trailing);
    std::vector<std::uint32_t> expected, values;
    const std::string expectedError = reference(body, expected);
    const std::string decodeError = decoded(bytes, values);
    ASSERT_EQ(decodeError, expectedError) << "round " << round;
    if (expectedError.empty()) {
      ASSERT_EQ(values, expected) << "round " << round;
    }
  }
}
