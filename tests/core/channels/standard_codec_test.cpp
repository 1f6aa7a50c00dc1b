/*
 * Pins the binary format of channel values, calls and replies byte by byte, then checks that
 * decoding restores what was encoded. A value is a type byte followed by its content, with numbers
 * padded to an alignment counted from the start of the message. Calls and replies are built from
 * such values, replies with a leading flag byte. Malformed input must come back as an error with a
 * message and an offset, and the last test covers the number and map rules of EncodableValue
 * itself.
 */
#include "core/channels/codec/standard_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvanta::channels {
namespace {

// Takes ints so that tags, hex bytes and characters such as 'a' can stand in one list.
ByteBuffer bytes(std::initializer_list<int> v) {
  ByteBuffer out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

struct WireCase {
  const char* name;
  EncodableValue value;
  ByteBuffer wire;
};

// Exact bytes other peers produce for these values.
TEST(StandardCodec, EncodesTheStandardWireFormat) {
  // Numbers are little-endian: -2 becomes fe ff ff ff. String sizes count bytes, not letters, so
  // the four-letter word has size 8. The double has its tag at offset 0 and seven padding bytes
  // before its content at offset 8; the int32 array needs two, since tag and count already fill
  // offsets 0 and 1.
  const std::vector<WireCase> cases = {
      {"null", EncodableValue(), bytes({0})},
      {"true", EncodableValue(true), bytes({1})},
      {"false", EncodableValue(false), bytes({2})},
      {"int32", EncodableValue(std::int32_t{-2}), bytes({3, 0xfe, 0xff, 0xff, 0xff})},
      {"int64", EncodableValue(std::int64_t{1} << 40), bytes({4, 0, 0, 0, 0, 0, 1, 0, 0})},
      {"double pads to 8", EncodableValue(1.0), bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
      {"utf8 string", EncodableValue("سلام"), bytes({7, 8, 0xd8, 0xb3, 0xd9, 0x84, 0xd8, 0xa7, 0xd9, 0x85})},
      {"bytes", EncodableValue(EncodableValue::Bytes{1, 2}), bytes({8, 2, 1, 2})},
      {"int32 array pads to 4", EncodableValue(EncodableValue::Int32s{7}), bytes({9, 1, 0, 0, 7, 0, 0, 0})},
      {"list", EncodableValue(EncodableList{1, "a"}), bytes({12, 2, 3, 1, 0, 0, 0, 7, 1, 'a'})},
      {"map keeps order", EncodableValue(EncodableMap{{"b", true}, {"a", nullptr}}),
       bytes({13, 2, 7, 1, 'b', 1, 7, 1, 'a', 0})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeMessage(c.value), c.wire) << c.name;
    auto decoded = decodeMessage(c.wire);
    // Stops before value() is read from a failed decode.
    ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.error().message;
    EXPECT_EQ(decoded.value(), c.value) << c.name;
  }
}

TEST(StandardCodec, DoubleAlignmentCountsFromTheStartOfTheMessage) {
  // [1.5] : list tag, size, float64 tag at offset 2, padding to offset 8.
  const EncodableValue list(EncodableList{1.5, EncodableValue::Float64s{2.0, -0.5}});
  const auto wire = encodeMessage(list);
  // The list header and first tag are padded to 8 bytes, and 1.5 fills offsets 8 to 15. The
  // array's tag and count take 16 and 17, six padding bytes lead to 24, and two doubles end the
  // message at 40.
  EXPECT_EQ(wire.size(), 8u + 8u + 2u + 6u + 16u);
  EXPECT_EQ(wire[2], 6);
  EXPECT_EQ(decodeMessage(wire).value(), list);
}

TEST(StandardCodec, SizeEncodingBoundaries) {
  // The values sit on both sides of each change in size encoding: 253 is the largest one-byte size
  // and 65535 the largest two-byte size.
  for (std::size_t n : {253u, 254u, 65535u, 65536u, 70000u}) {
    const EncodableValue s(std::string(n, 'x'));
    const auto wire = encodeMessage(s);
    // Sizes below 254 are the byte itself. The marker 254 is followed by two size bytes and 255 by
    // four, so the header takes 1, 3 or 5 bytes.
    const std::size_t header = n < 254 ? 1 : n <= 0xffff ? 3 : 5;
    EXPECT_EQ(wire.size(), 1 + header + n) << n;
    EXPECT_EQ(wire[1], n < 254 ? n : n <= 0xffff ? 254 : 255) << n;
    EXPECT_EQ(decodeMessage(wire).value(), s) << n;
  }
}

TEST(StandardCodec, RoundTripsNestedAndEdgeValues) {
  EncodableMap inner{{"id", EncodableValue::integer(210000)},
                     {"at", EncodableValue::integer(1'700'000'000'000)},
                     {"nan", std::numeric_limits<double>::quiet_NaN()},
                     {EncodableValue(3), EncodableValue::Int64s{std::numeric_limits<std::int64_t>::min()}},
                     {"f32", EncodableValue::Float32s{0.25f}},
                     {"empty", EncodableList{}}};
  const EncodableValue value(EncodableList{EncodableValue(inner), "", EncodableValue::Bytes{}});
  auto decoded = decodeMessage(encodeMessage(value));
  ASSERT_TRUE(decoded.ok());
  const auto& map = *decoded.value().asList()->at(0).asMap();
  // integer() picks the narrower type that fits, and the wire keeps that choice: 210000 returns as
  // int32, the larger number as int64.
  EXPECT_TRUE(map.find("id")->is<std::int32_t>());
  EXPECT_TRUE(map.find("at")->is<std::int64_t>());
  // NaN is not equal to itself, so the whole value cannot be compared and the entries are checked
  // one at a time.
  EXPECT_TRUE(std::isnan(*map.find("nan")->asDouble()));
  EXPECT_EQ(*map.find(EncodableValue(3)), EncodableValue(EncodableValue::Int64s{std::numeric_limits<std::int64_t>::min()}));
  EXPECT_EQ(decoded.value().asList()->at(1), EncodableValue(""));
}

TEST(StandardCodec, EmptyMessageIsNull) { EXPECT_TRUE(decodeMessage({}).value().isNull()); }

TEST(StandardCodec, MalformedBytesGiveErrorsNotValues) {
  ByteBuffer deep;
  // Each pair of bytes opens a list with one element, which nests one level more than the decoder
  // accepts.
  for (int i = 0; i < kMaxDecodeDepth + 1; ++i) deep.insert(deep.end(), {12, 1});
  deep.push_back(0);

  // The message field is a fragment that the error text must contain. The huge cases declare far
  // more elements than the bytes behind them could hold, so a size must be checked against what
  // remains. The truncated cases stop inside a number, a size, padding or a map entry.
  const struct {
    const char* name;
    ByteBuffer wire;
    const char* message;
  } cases[] = {
      {"unknown type", bytes({99}), "unknown value type 99"},
      {"large integer", bytes({5, 1, '1'}), "unsupported value type 5"},
      {"truncated int32", bytes({3, 1, 2}), "message ends early"},
      {"truncated size", bytes({7, 254, 1}), "message ends early"},
      {"string longer than message", bytes({7, 255, 0xff, 0xff, 0xff, 0x7f, 'a'}), "string length"},
      {"huge list", bytes({12, 255, 0xff, 0xff, 0xff, 0xff}), "list length"},
      {"huge map", bytes({13, 255, 0xff, 0xff, 0xff, 0xff, 0}), "map size"},
      {"huge int64 array", bytes({10, 255, 0xff, 0xff, 0xff, 0x0f, 0, 0}), "array length"},
      {"missing padding", bytes({6, 0, 0}), "message ends early"},
      {"trailing bytes", bytes({0, 0}), "unexpected bytes"},
      {"map missing value", bytes({13, 1, 7, 1, 'a'}), "message ends early"},
      {"too deep", deep, "nesting deeper"},
  };
  for (const auto& c : cases) {
    auto decoded = decodeMessage(c.wire);
    ASSERT_FALSE(decoded.ok()) << c.name;
    EXPECT_NE(decoded.error().message.find(c.message), std::string::npos) << c.name << ": " << decoded.error().message;
    // The offset may equal the message size, which is where a message that ends early breaks off.
    EXPECT_LE(decoded.error().offset, c.wire.size()) << c.name;
  }
}

TEST(MethodCodec, CallsRoundTripAndRejectBadEnvelopes) {
  const MethodCall call{"setSchedule", EncodableMap{{"events", EncodableList{}}, {"clock", nullptr}}};
  auto decoded = decodeMethodCall(encodeMethodCall(call));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), call);

  EXPECT_FALSE(decodeMethodCall({}).ok());
  // The first value is the int32 1, but a call must begin with a string.
  EXPECT_NE(decodeMethodCall(bytes({3, 1, 0, 0, 0, 0})).error().message.find("method name"), std::string::npos);
  EXPECT_FALSE(decodeMethodCall(bytes({7, 1, 'm'})).ok());        // no arguments
  EXPECT_FALSE(decodeMethodCall(bytes({7, 1, 'm', 0, 0})).ok());  // trailing byte
}

TEST(MethodCodec, RepliesRoundTrip) {
  const MethodReply replies[] = {
      MethodReply::success(),
      MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", 93}}),
      MethodReply::error("invalid_arguments", "Expected a list of scheduled events."),
      MethodReply::error("x", "", EncodableList{1}),
      MethodReply::notImplemented(),
  };
  for (const auto& r : replies) {
    auto decoded = decodeReply(encodeReply(r));
    ASSERT_TRUE(decoded.ok()) << r.debugString();
    EXPECT_EQ(decoded.value(), r) << r.debugString();
  }
  // Empty bytes mean not implemented, so even a success without a value has to carry its flag and
  // a null.
  EXPECT_TRUE(encodeReply(MethodReply::notImplemented()).empty());
  // After the error flag come code, message and details. An empty message is written as null, and
  // the round trip above shows that null reads back as empty.
  EXPECT_EQ(encodeReply(MethodReply::error("c", "")), bytes({1, 7, 1, 'c', 0, 0}));
}

TEST(MethodCodec, ErrorEnvelopeAcceptsATrailingStackTraceOnly) {
  // After code, message and null details, the extra string st is accepted as a stack trace and
  // dropped from the reply.
  auto withTrace = bytes({1, 7, 1, 'c', 7, 1, 'm', 0, 7, 2, 's', 't'});
  auto decoded = decodeReply(withTrace);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), MethodReply::error("c", "m"));

  const ByteBuffer bad[] = {
      bytes({2, 0}),                      // unknown envelope flag
      bytes({0}),                         // success without a result
      bytes({0, 0, 0}),                   // trailing byte
      bytes({1, 3, 1, 0, 0, 0, 0, 0}),    // code not a string
      bytes({1, 7, 1, 'c', 1, 0}),        // message not a string
      bytes({1, 7, 1, 'c', 0, 0, 3, 1, 0, 0, 0}),  // trace not a string
  };
  for (const auto& b : bad) EXPECT_FALSE(decodeReply(b).ok());
}

TEST(EncodableValue, NumbersReadAcrossKindsAndMapsReplaceInPlace) {
  EXPECT_EQ(EncodableValue(std::int32_t{5}).asInt64(), 5);
  EXPECT_EQ(EncodableValue(std::int64_t{1} << 40).asInt64(), std::int64_t{1} << 40);
  // The fraction is cut off towards zero, so -2.9 gives -2 and not -3.
  EXPECT_EQ(EncodableValue(-2.9).asInt64(), -2);
  // A double beyond the 64-bit range is held at the limit, because a plain cast of it would be
  // undefined behaviour.
  EXPECT_EQ(EncodableValue(1e300).asInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(EncodableValue("5").asInt64(), std::nullopt);
  // 2^31 is one more than int32 can hold, while -2^31 is its lowest value and still fits.
  EXPECT_TRUE(EncodableValue::integer(std::int64_t{1} << 31).is<std::int64_t>());
  EXPECT_TRUE(EncodableValue::integer(-(std::int64_t{1} << 31)).is<std::int32_t>());

  EncodableMap m{{"a", 1}, {"b", 2}};
  // Setting a known key changes its value in place, so a stays ahead of b in the output.
  m.set("a", 3);
  EXPECT_EQ(m.entries().front().second, EncodableValue(3));
  EXPECT_EQ(EncodableValue(m).debugString(), R"({"a": 3, "b": 2})");
}

}  // namespace
}  // namespace orvanta::channels
