/*
 * Implements the value tree that crosses a channel: an ordered map kept as a vector of pairs,
 * number reads that bridge the integer and float kinds, and a debug printer. Map keys are compared
 * as whole values, so the kind held counts as well as the number. The printer walks lists and maps
 * recursively and appends everything to one shared string.
 */
#include "core/channels/codec/encodable_value.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace orvanta::channels {

EncodableMap::EncodableMap(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

void EncodableMap::set(EncodableValue key, EncodableValue value) {
  for (auto& e : entries_) {
    // Variants are equal only when they hold the same alternative, so an int32 1 and an int64 1
    // are different keys and both get an entry.
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

void EncodableMap::appendRaw(EncodableValue key, EncodableValue value) {
  // A repeated key stays in the vector, but find returns the first match, so the later entry is
  // reachable only by iterating.
  entries_.emplace_back(std::move(key), std::move(value));
}

const EncodableValue* EncodableMap::find(std::string_view key) const {
  for (const auto& e : entries_) {
    // Keys of other kinds are skipped. The returned pointer refers into entries_, so adding an
    // entry can invalidate it.
    if (const auto* s = e.first.asString(); s && *s == key) return &e.second;
  }
  return nullptr;
}

const EncodableValue* EncodableMap::find(const EncodableValue& key) const {
  for (const auto& e : entries_) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

// Compares the vectors element by element, so two maps with the same pairs in a different order
// are unequal.
bool operator==(const EncodableMap& a, const EncodableMap& b) { return a.entries_ == b.entries_; }

EncodableValue EncodableValue::integer(std::int64_t v) {
  // 2147483647 still becomes an int32, while 2147483648 becomes an int64.
  if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
    return EncodableValue(static_cast<std::int32_t>(v));
  }
  return EncodableValue(v);
}

bool EncodableValue::isNumber() const { return is<std::int32_t>() || is<std::int64_t>() || is<double>(); }

std::optional<std::int64_t> EncodableValue::asInt64() const {
  if (const auto* i = get<std::int32_t>()) return *i;
  if (const auto* l = get<std::int64_t>()) return *l;
  if (const auto* d = get<double>()) {
    // NaN must be handled first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(*d)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    // The largest int64 has no exact double and rounds up to 2^63, so the limit itself must
    // saturate; casting it would overflow.
    if (*d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (*d <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(*d));
  }
  return std::nullopt;
}

std::optional<double> EncodableValue::asDouble() const {
  if (const auto* i = get<std::int32_t>()) return static_cast<double>(*i);
  // Beyond 2^53 a double cannot hold every integer, so large values may be rounded here.
  if (const auto* l = get<std::int64_t>()) return static_cast<double>(*l);
  if (const auto* d = get<double>()) return *d;
  return std::nullopt;
}

namespace {

void appendQuoted(std::string& out, const std::string& s) {
  out += '"';
  // Reading the bytes as unsigned keeps those of 0x80 and above, such as UTF-8 sequences, out of
  // the control character branch, so they are copied unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

template <class T>
void appendNumbers(std::string& out, const std::vector<T>& v, const char* prefix) {
  out += prefix;
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    if constexpr (std::is_floating_point_v<T>) {
      char buf[32];
      // 17 significant digits are enough to tell any two doubles apart.
      std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v[i]));
      out += buf;
    } else {
      out += std::to_string(v[i]);
    }
  }
  out += ']';
}

void appendDebug(std::string& out, const EncodableValue& value) {
  struct Visitor {
    std::string& out;
    void operator()(std::monostate) { out += "null"; }
    void operator()(bool b) { out += b ? "true" : "false"; }
    void operator()(std::int32_t i) { out += std::to_string(i); }
    void operator()(std::int64_t i) { out += std::to_string(i) + "i64"; }
    void operator()(double d) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.17g", d);
      out += buf;
      // A whole number such as 2.0 prints as "2" and gets ".0" so that it does not look like an
      // int32. The letters in the set leave exponents, "nan" and "inf" as they are.
      if (std::string_view(buf).find_first_of(".eEn") == std::string_view::npos) out += ".0";
    }
    void operator()(const std::string& s) { appendQuoted(out, s); }
    void operator()(const EncodableValue::Bytes& v) { appendNumbers(out, v, "u8"); }
    void operator()(const EncodableValue::Int32s& v) { appendNumbers(out, v, "i32"); }
    void operator()(const EncodableValue::Int64s& v) { appendNumbers(out, v, "i64"); }
    void operator()(const EncodableValue::Float32s& v) { appendNumbers(out, v, "f32"); }
    void operator()(const EncodableValue::Float64s& v) { appendNumbers(out, v, "f64"); }
    void operator()(const EncodableList& l) {
      out += '[';
      for (std::size_t i = 0; i < l.size(); ++i) {
        if (i) out += ", ";
        appendDebug(out, l[i]);
      }
      out += ']';
    }
    void operator()(const EncodableMap& m) {
      out += '{';
      bool first = true;
      for (const auto& [k, v] : m) {
        if (!first) out += ", ";
        first = false;
        appendDebug(out, k);
        out += ": ";
        appendDebug(out, v);
      }
      out += '}';
    }
  };
  std::visit(Visitor{out}, value.variant());
}

}  // namespace

std::string EncodableValue::debugString() const {
  std::string out;
  appendDebug(out, *this);
  return out;
}

}  // namespace orvanta::channels
