#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orvanta::channels {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;

// A map of the standard message codec. Entries keep their insertion order,
// which is also the order on the wire; lookups are linear (maps crossing a
// channel are small).
class EncodableMap {
 public:
  using Entry = std::pair<EncodableValue, EncodableValue>;

  EncodableMap() = default;
  EncodableMap(std::initializer_list<Entry> entries);

  // Appends, or replaces the value of an equal key in place.
  void set(EncodableValue key, EncodableValue value);
  // The value under a string key, or nullptr.
  const EncodableValue* find(std::string_view key) const;
  const EncodableValue* find(const char* key) const { return find(std::string_view(key)); }
  const EncodableValue* find(const std::string& key) const { return find(std::string_view(key)); }
  const EncodableValue* find(const EncodableValue& key) const;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const;
  bool empty() const;
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;

  // Internal: appends without the duplicate check (the decoder keeps what the
  // peer sent, duplicates included).
  void appendRaw(EncodableValue key, EncodableValue value);

  friend bool operator==(const EncodableMap&, const EncodableMap&);

 private:
  std::vector<Entry> entries_;
};

// One value of the standard binary message codec.
//
// Integers: use EncodableValue::integer() to get the width a peer expects
// (int32 when the number fits, int64 otherwise). Reading a number with
// asInt64()/asDouble() accepts every numeric kind, as peers may widen.
class EncodableValue {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Int32s = std::vector<std::int32_t>;
  using Int64s = std::vector<std::int64_t>;
  using Float32s = std::vector<float>;
  using Float64s = std::vector<double>;
  using Variant = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, Bytes,
                               Int32s, Int64s, Float64s, EncodableList, EncodableMap, Float32s>;

  EncodableValue() = default;
  EncodableValue(std::nullptr_t) {}
  EncodableValue(bool v) : v_(v) {}
  EncodableValue(std::int32_t v) : v_(v) {}
  EncodableValue(std::int64_t v) : v_(v) {}
  EncodableValue(double v) : v_(v) {}
  EncodableValue(std::string v) : v_(std::move(v)) {}
  EncodableValue(std::string_view v) : v_(std::string(v)) {}
  EncodableValue(const char* v) : v_(std::string(v)) {}
  EncodableValue(Bytes v) : v_(std::move(v)) {}
  EncodableValue(Int32s v) : v_(std::move(v)) {}
  EncodableValue(Int64s v) : v_(std::move(v)) {}
  EncodableValue(Float32s v) : v_(std::move(v)) {}
  EncodableValue(Float64s v) : v_(std::move(v)) {}
  EncodableValue(EncodableList v) : v_(std::move(v)) {}
  EncodableValue(EncodableMap v) : v_(std::move(v)) {}

  // int32 when it fits, else int64.
  static EncodableValue integer(std::int64_t v);

  const Variant& variant() const { return v_; }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isNumber() const;
  template <class T>
  bool is() const { return std::holds_alternative<T>(v_); }
  template <class T>
  const T* get() const { return std::get_if<T>(&v_); }

  // Any of int32, int64 and float64; a float64 is truncated toward zero (and
  // saturated at the int64 range; NaN reads as 0).
  std::optional<std::int64_t> asInt64() const;
  std::optional<double> asDouble() const;
  const std::string* asString() const { return get<std::string>(); }
  const bool* asBool() const { return get<bool>(); }
  const EncodableList* asList() const { return get<EncodableList>(); }
  const EncodableMap* asMap() const { return get<EncodableMap>(); }

  // Short readable form for logs and test failures, e.g. {"a": [1, 2i64]}.
  std::string debugString() const;

  friend bool operator==(const EncodableValue& a, const EncodableValue& b) { return a.v_ == b.v_; }

 private:
  Variant v_;
};

// Defined once EncodableValue is complete (some standard libraries need it).
inline std::size_t EncodableMap::size() const { return entries_.size(); }
inline bool EncodableMap::empty() const { return entries_.empty(); }
inline std::vector<EncodableMap::Entry>::const_iterator EncodableMap::begin() const { return entries_.begin(); }
inline std::vector<EncodableMap::Entry>::const_iterator EncodableMap::end() const { return entries_.end(); }

}  // namespace orvanta::channels
