#pragma once

// The standard binary message codec and the method codec built on it.
//
// Wire format (little-endian): one type byte, then the payload.
//   0 null, 1 true, 2 false, 3 int32, 4 int64, 6 float64, 7 UTF-8 string,
//   8 uint8 array, 9 int32 array, 10 int64 array, 11 float64 array,
//   12 list, 13 map (key, value, key, value...), 14 float32 array.
// Sizes use the variable-length size: < 254 in one byte; 254 then uint16;
// 255 then uint32. Numeric payloads of float64 and of the typed arrays are
// padded with zero bytes so they start at a multiple of their element size,
// counted from the start of the message.
//
// Decoding never trusts a length: every count is checked against the bytes
// that remain before anything is allocated, nesting is bounded, and any
// fault yields a DecodeError instead of a value.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/channels/codec/encodable_value.h"

namespace orvanta::channels {

using ByteBuffer = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Deepest nesting of lists and maps a decoder accepts.
inline constexpr int kMaxDecodeDepth = 128;

struct DecodeError {
  std::string message;  // English, says what was wrong
  std::size_t offset = 0;  // byte offset where decoding stopped
  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

// Either a value or the reason it could not be read.
template <class T>
class Decoded {
 public:
  Decoded(T value) : v_(std::move(value)) {}
  Decoded(DecodeError error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  const DecodeError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, DecodeError> v_;
};

// --- Message codec ---------------------------------------------------------

ByteBuffer encodeMessage(const EncodableValue& value);
// A whole message: exactly one value and no trailing bytes. An empty buffer
// decodes as null, as peers send no bytes for a null message.
Decoded<EncodableValue> decodeMessage(ByteView bytes);

// Lower-level pieces for codecs that write several values in a row.
void writeValue(ByteBuffer& out, const EncodableValue& value);
void writeSize(ByteBuffer& out, std::uint32_t size);

// --- Method codec ----------------------------------------------------------

struct MethodCall {
  std::string method;
  EncodableValue arguments;
  friend bool operator==(const MethodCall&, const MethodCall&) = default;
};

// The answer to a method call. A not-implemented answer is an empty message
// on the wire (what a peer without a handler for the method sends).
struct MethodReply {
  enum class Kind { Success, Error, NotImplemented };

  Kind kind = Kind::NotImplemented;
  EncodableValue result;   // Success
  std::string code;        // Error
  std::string message;     // Error; empty when the peer sent null
  EncodableValue details;  // Error

  static MethodReply success(EncodableValue result = {});
  static MethodReply error(std::string code, std::string message, EncodableValue details = {});
  static MethodReply notImplemented();

  bool isSuccess() const { return kind == Kind::Success; }
  bool isError() const { return kind == Kind::Error; }
  bool isNotImplemented() const { return kind == Kind::NotImplemented; }

  std::string debugString() const;
  friend bool operator==(const MethodReply&, const MethodReply&) = default;
};

// Error codes this layer itself produces.
inline constexpr const char* kMalformedCallCode = "malformed_call";
inline constexpr const char* kMalformedReplyCode = "malformed_reply";

ByteBuffer encodeMethodCall(const MethodCall& call);
// A string method name followed by the arguments, nothing after them.
Decoded<MethodCall> decodeMethodCall(ByteView bytes);

// Success: 0 then the result. Error: 1, code, message (or null), details.
// Not implemented: no bytes at all.
ByteBuffer encodeReply(const MethodReply& reply);
// Also accepts the optional fourth value (a string or null stack trace) that
// some peers append to error envelopes; it is dropped.
Decoded<MethodReply> decodeReply(ByteView bytes);

}  // namespace orvanta::channels
