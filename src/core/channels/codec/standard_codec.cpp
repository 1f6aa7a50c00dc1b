/*
 * Turns values, method calls and replies into bytes and back. Encoding appends to one growing
 * buffer, with writeValue calling itself for the elements of lists and maps. Decoding moves a
 * single Reader forward over the bytes, and readValue mirrors the writer step by step. Both sides
 * count padding from the start of the message, so all parts of a message must go through the same
 * buffer or the same Reader. The Reader remembers its first error, which the decode functions
 * return in place of a value.
 */
#include "core/channels/codec/standard_codec.h"

#include <cstring>
#include <limits>

namespace orvanta::channels {

namespace {

// These numbers are the type bytes on the wire, so changing one breaks exchange with every peer.
// The large integer type is known only so that decoding can refuse it with a clear message.
enum Type : std::uint8_t {
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt32 = 3,
  kInt64 = 4,
  kLargeInt = 5,
  kFloat64 = 6,
  kString = 7,
  kUint8List = 8,
  kInt32List = 9,
  kInt64List = 10,
  kFloat64List = 11,
  kList = 12,
  kMap = 13,
  kFloat32List = 14,
};

template <class T>
void writeRaw(ByteBuffer& out, T value) {
  // The wire is little-endian; every host we build for is too.
  static_assert(std::is_trivially_copyable_v<T>);
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Pads with zeros until the buffer size is a multiple of the alignment. A lone double has its type
// byte at 0, so the size is 1, seven zeros follow and the payload starts at 8. At size 8 nothing
// is added.
void writeAlignment(ByteBuffer& out, std::size_t alignment) {
  const std::size_t mod = out.size() % alignment;
  if (mod) out.insert(out.end(), alignment - mod, 0);
}

std::uint32_t checkedSize(std::size_t n) {
  // A message beyond 4 GiB cannot be framed; callers never get close.
  return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(n);
}

// The size comes before the padding, so the width of the size field affects how many zeros follow.
// Two doubles at the start of a message give type at 0, size at 1, six zeros, then data from 8 to
// 23. Byte arrays have an alignment of 1 and never get padding.
template <class T>
void writeArray(ByteBuffer& out, Type type, const std::vector<T>& v) {
  out.push_back(type);
  writeSize(out, checkedSize(v.size()));
  writeAlignment(out, sizeof(T));
  const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
  out.insert(out.end(), p, p + v.size() * sizeof(T));
}

// A cursor over the message. The position moves forward only after a check against the remaining
// bytes, so it never passes the end and the subtraction in remaining() cannot wrap around.
class Reader {
 public:
  explicit Reader(ByteView bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::size_t position() const { return pos_; }
  bool failed() const { return !error_.empty(); }
  DecodeError error() const { return DecodeError{error_, errorOffset_}; }

  // Keeps only the first error and the position at that moment, so a later failure cannot hide the
  // cause. It returns false so that a reading method can report and leave in one statement.
  bool fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      errorOffset_ = pos_;
    }
    return false;
  }

  bool readByte(std::uint8_t& b) {
    if (remaining() < 1) return fail("message ends early");
    b = bytes_[pos_++];
    return true;
  }

  template <class T>
  bool readRaw(T& value) {
    if (remaining() < sizeof(T)) return fail("message ends early");
    // Copied rather than read through a cast pointer, because int32 and int64 values are not
    // padded and may start at any offset.
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }

  // Reads what writeSize writes: C8 is 200, FE 2C 01 is 300, and FF 70 11 01 00 is 70000.
  bool readSize(std::uint32_t& size) {
    std::uint8_t b = 0;
    if (!readByte(b)) return false;
    if (b < 254) {
      size = b;
      return true;
    }
    if (b == 254) {
      std::uint16_t s = 0;
      if (!readRaw(s)) return false;
      size = s;
      return true;
    }
    return readRaw(size);
  }

  // Skips the padding that writeAlignment put in. The position counts from the start of the
  // message, so reading from a slice of it would skip the wrong number of bytes.
  bool align(std::size_t alignment) {
    const std::size_t mod = pos_ % alignment;
    if (!mod) return true;
    const std::size_t pad = alignment - mod;
    if (remaining() < pad) return fail("message ends early");
    pos_ += pad;
    return true;
  }

  // Reads one type byte and its payload, calling itself for nested values. The depth is the number
  // of lists and maps around this value, 0 at the top. The output is assigned only once the whole
  // value has been read, so a failed read leaves it as it was.
  bool readValue(EncodableValue& out, int depth) {
    std::uint8_t type = 0;
    if (!readByte(type)) return false;
    switch (type) {
      case kNull:
        out = EncodableValue();
        return true;
      case kTrue:
        out = EncodableValue(true);
        return true;
      case kFalse:
        out = EncodableValue(false);
        return true;
      case kInt32: {
        std::int32_t v = 0;
        if (!readRaw(v)) return false;
        out = EncodableValue(v);
        return true;
      }
      case kInt64: {
        std::int64_t v = 0;
        if (!readRaw(v)) return false;
        out = EncodableValue(v);
        return true;
      }
      case kFloat64: {
        double v = 0;
        if (!align(8) || !readRaw(v)) return false;
        out = EncodableValue(v);
        return true;
      }
      case kString: {
        std::uint32_t n = 0;
        if (!readSize(n)) return false;
        if (n > remaining()) return fail("string length " + std::to_string(n) + " exceeds the message");
        out = EncodableValue(std::string(reinterpret_cast<const char*>(bytes_.data() + pos_), n));
        pos_ += n;
        return true;
      }
      case kUint8List:
        return readArray<std::uint8_t>(out);
      case kInt32List:
        return readArray<std::int32_t>(out);
      case kInt64List:
        return readArray<std::int64_t>(out);
      case kFloat64List:
        return readArray<double>(out);
      case kFloat32List:
        return readArray<float>(out);
      case kList: {
        // Bounds the recursion and so the stack use. Containers at depths 0 to 127 are read, which
        // allows 128 nested levels; a container at depth 128 fails, though a plain value there is
        // still accepted.
        if (depth >= kMaxDecodeDepth) return fail("nesting deeper than " + std::to_string(kMaxDecodeDepth));
        std::uint32_t n = 0;
        if (!readSize(n)) return false;
        // Every element takes at least one byte.
        if (n > remaining()) return fail("list length " + std::to_string(n) + " exceeds the message");
        EncodableList list;
        // Comes after the length check, so a few bytes that claim billions of elements fail before
        // this asks for memory.
        list.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          list.emplace_back();
          if (!readValue(list.back(), depth + 1)) return false;
        }
        out = EncodableValue(std::move(list));
        return true;
      }
      case kMap: {
        if (depth >= kMaxDecodeDepth) return fail("nesting deeper than " + std::to_string(kMaxDecodeDepth));
        std::uint32_t n = 0;
        if (!readSize(n)) return false;
        // A key and a value take at least one byte each, so 7 remaining bytes can hold at most 3
        // entries.
        if (n > remaining() / 2) return fail("map size " + std::to_string(n) + " exceeds the message");
        EncodableMap map;
        for (std::uint32_t i = 0; i < n; ++i) {
          EncodableValue key;
          EncodableValue value;
          if (!readValue(key, depth + 1) || !readValue(value, depth + 1)) return false;
          map.appendRaw(std::move(key), std::move(value));
        }
        out = EncodableValue(std::move(map));
        return true;
      }
      case kLargeInt:
        return fail("unsupported value type 5 (large integer)");
      default:
        // Steps back over the type byte so the error offset points at it: an unknown type in the
        // first byte reports 0, not 1.
        --pos_;
        return fail("unknown value type " + std::to_string(type));
    }
  }

 private:
  template <class T>
  bool readArray(EncodableValue& out) {
    std::uint32_t n = 0;
    if (!readSize(n)) return false;
    // Done even when the array is empty, because writeArray pads then too: an empty int64 array at
    // the start of a message takes 8 bytes. It must also precede the length check, which counts
    // only what is left after the padding.
    if (!align(sizeof(T))) return false;
    // Divides the remaining bytes instead of multiplying the count, so the comparison cannot
    // overflow. With 20 bytes left, at most 2 doubles fit.
    if (n > remaining() / sizeof(T)) return fail("array length " + std::to_string(n) + " exceeds the message");
    std::vector<T> v(n);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(v.data(), bytes_.data() + pos_, static_cast<std::size_t>(n) * sizeof(T));
    pos_ += static_cast<std::size_t>(n) * sizeof(T);
    out = EncodableValue(std::move(v));
    return true;
  }

  ByteView bytes_;
  std::size_t pos_ = 0;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

// Ends a decode that must use up the whole message. An earlier read error comes first; otherwise
// leftover bytes become an error whose offset is the first of them.
Decoded<EncodableValue> finish(Reader& r, EncodableValue value) {
  if (r.failed()) return r.error();
  if (!r.atEnd()) {
    r.fail(std::to_string(r.remaining()) + " unexpected bytes after the value");
    return r.error();
  }
  return value;
}

}  // namespace

// 254 and 255 are markers in the first byte, so 253 is the largest size that fits in one byte. 254
// becomes FE FE 00, 65535 becomes FE FF FF, and 65536 becomes FF 00 00 01 00.
void writeSize(ByteBuffer& out, std::uint32_t size) {
  if (size < 254) {
    out.push_back(static_cast<std::uint8_t>(size));
  } else if (size <= 0xffff) {
    out.push_back(254);
    writeRaw(out, static_cast<std::uint16_t>(size));
  } else {
    out.push_back(255);
    writeRaw(out, size);
  }
}

// Appends to whatever the buffer already holds, and padding depends on its current size. Pass the
// buffer of the whole message: a value encoded separately and copied in later can have its numbers
// at the wrong offsets. The int32 value 7 is written as 03 07 00 00 00.
void writeValue(ByteBuffer& out, const EncodableValue& value) {
  struct Visitor {
    ByteBuffer& out;
    void operator()(std::monostate) { out.push_back(kNull); }
    void operator()(bool b) { out.push_back(b ? kTrue : kFalse); }
    void operator()(std::int32_t i) {
      out.push_back(kInt32);
      writeRaw(out, i);
    }
    void operator()(std::int64_t i) {
      out.push_back(kInt64);
      writeRaw(out, i);
    }
    void operator()(double d) {
      out.push_back(kFloat64);
      writeAlignment(out, 8);
      writeRaw(out, d);
    }
    void operator()(const std::string& s) {
      out.push_back(kString);
      // Counts bytes, not characters, so a letter that takes two bytes in UTF-8 adds 2.
      writeSize(out, checkedSize(s.size()));
      out.insert(out.end(), s.begin(), s.end());
    }
    void operator()(const EncodableValue::Bytes& v) { writeArray(out, kUint8List, v); }
    void operator()(const EncodableValue::Int32s& v) { writeArray(out, kInt32List, v); }
    void operator()(const EncodableValue::Int64s& v) { writeArray(out, kInt64List, v); }
    void operator()(const EncodableValue::Float64s& v) { writeArray(out, kFloat64List, v); }
    void operator()(const EncodableValue::Float32s& v) { writeArray(out, kFloat32List, v); }
    void operator()(const EncodableList& l) {
      out.push_back(kList);
      writeSize(out, checkedSize(l.size()));
      for (const auto& e : l) writeValue(out, e);
    }
    void operator()(const EncodableMap& m) {
      out.push_back(kMap);
      writeSize(out, checkedSize(m.size()));
      for (const auto& [k, v] : m) {
        writeValue(out, k);
        writeValue(out, v);
      }
    }
  };
  std::visit(Visitor{out}, value.variant());
}

// A null value gives one zero byte, not an empty buffer; decodeMessage reads both as null.
ByteBuffer encodeMessage(const EncodableValue& value) {
  ByteBuffer out;
  writeValue(out, value);
  return out;
}

Decoded<EncodableValue> decodeMessage(ByteView bytes) {
  if (bytes.empty()) return EncodableValue();
  Reader r(bytes);
  EncodableValue value;
  // The result can be ignored because the Reader keeps the error and finish checks for it.
  r.readValue(value, 0);
  return finish(r, std::move(value));
}

MethodReply MethodReply::success(EncodableValue result) {
  MethodReply r;
  r.kind = Kind::Success;
  r.result = std::move(result);
  return r;
}

MethodReply MethodReply::error(std::string code, std::string message, EncodableValue details) {
  MethodReply r;
  r.kind = Kind::Error;
  r.code = std::move(code);
  r.message = std::move(message);
  r.details = std::move(details);
  return r;
}

// Relies on the default kind being NotImplemented.
MethodReply MethodReply::notImplemented() { return MethodReply{}; }

std::string MethodReply::debugString() const {
  switch (kind) {
    case Kind::Success:
      return "success(" + result.debugString() + ")";
    case Kind::Error:
      return "error(" + EncodableValue(code).debugString() + ", " + EncodableValue(message).debugString() + ", " +
             details.debugString() + ")";
    case Kind::NotImplemented:
      break;
  }
  return "notImplemented";
}

// The two values follow each other with no envelope: method "a" with null arguments is 07 01 61
// 00. The padding of the arguments depends on the length of the name, so both are written into one
// buffer.
ByteBuffer encodeMethodCall(const MethodCall& call) {
  ByteBuffer out;
  writeValue(out, EncodableValue(call.method));
  writeValue(out, call.arguments);
  return out;
}

// Unlike decodeMessage, an empty buffer is an error here, and so are missing arguments: a call
// without any must still carry the null byte.
Decoded<MethodCall> decodeMethodCall(ByteView bytes) {
  Reader r(bytes);
  EncodableValue name;
  if (!r.readValue(name, 0)) return r.error();
  const auto* method = name.asString();
  if (!method) return DecodeError{"method name is not a string", 0};
  MethodCall call{*method, {}};
  if (!r.readValue(call.arguments, 0)) return r.error();
  if (!r.atEnd()) {
    r.fail(std::to_string(r.remaining()) + " unexpected bytes after the arguments");
    return r.error();
  }
  return call;
}

// A success with a null result is the two bytes 00 00, which keeps it distinct from the empty
// not-implemented reply.
ByteBuffer encodeReply(const MethodReply& reply) {
  ByteBuffer out;
  switch (reply.kind) {
    case MethodReply::Kind::Success:
      out.push_back(0);
      writeValue(out, reply.result);
      break;
    case MethodReply::Kind::Error:
      out.push_back(1);
      writeValue(out, EncodableValue(reply.code));
      // An empty message goes out as null, and decodeReply turns null back into an empty string,
      // so a reply survives the round trip. Code "E" with no message or details is 01 07 01 45 00
      // 00.
      writeValue(out, reply.message.empty() ? EncodableValue() : EncodableValue(reply.message));
      writeValue(out, reply.details);
      break;
    case MethodReply::Kind::NotImplemented:
      break;
  }
  return out;
}

Decoded<MethodReply> decodeReply(ByteView bytes) {
  if (bytes.empty()) return MethodReply::notImplemented();
  Reader r(bytes);
  std::uint8_t flag = 0;
  // Cannot fail, since the buffer is not empty. The flag is read through the Reader so that it
  // counts towards padding: a double result has its type at 1 and its payload at 8.
  r.readByte(flag);
  if (flag == 0) {
    EncodableValue result;
    if (!r.readValue(result, 0)) return r.error();
    if (!r.atEnd()) {
      r.fail(std::to_string(r.remaining()) + " unexpected bytes after the result");
      return r.error();
    }
    return MethodReply::success(std::move(result));
  }
  if (flag != 1) return DecodeError{"reply envelope starts with " + std::to_string(flag) + ", not 0 or 1", 0};
  EncodableValue code, message, details;
  if (!r.readValue(code, 0) || !r.readValue(message, 0) || !r.readValue(details, 0)) return r.error();
  if (!code.asString()) return DecodeError{"error code is not a string", 1};
  if (!message.isNull() && !message.asString()) return DecodeError{"error message is not a string", r.position()};
  if (!r.atEnd()) {
    // Remembered before the extra value is read, so the error points to where the unexpected bytes
    // begin rather than where reading stopped.
    const std::size_t at = r.position();
    EncodableValue trace;
    if (!r.readValue(trace, 0)) return r.error();
    if ((!trace.isNull() && !trace.asString()) || !r.atEnd()) {
      return DecodeError{"unexpected bytes after the error details", at};
    }
  }
  return MethodReply::error(*code.asString(), message.asString() ? *message.asString() : std::string(),
                            std::move(details));
}

}  // namespace orvanta::channels
