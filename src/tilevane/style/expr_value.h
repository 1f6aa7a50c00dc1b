#pragma once
// ExprValue: the values that flow through compiled style expressions.
//
// A 16-byte tagged value. Scalars (null, booleans, integers, doubles, the
// error marker) live inline; texts, lists, maps and colours live in immutable
// reference-counted heap blocks, so copying a value never allocates and lists
// and maps are shared by reference (their equality is identity).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilevane {

enum class ValueKind : std::uint8_t { Null, Boolean, Integer, Double, Text, List, Map, Color, Error };

// Straight (not premultiplied) sRGB channels and alpha, each 0..1.
struct Color {
  double r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

class ExprValue;
struct TextBlock;
struct ListBlock;
struct MapBlock;
struct ColorBlock;

using ValueList = std::vector<ExprValue>;

namespace detail {
struct HeapBlock {
  mutable std::atomic<std::uint32_t> refs{1};
};
}  // namespace detail

class ExprValue {
 public:
  ExprValue() noexcept : kind_(ValueKind::Null), bits_(0) {}
  ExprValue(std::nullptr_t) noexcept : ExprValue() {}
  static ExprValue boolean(bool b) noexcept;
  static ExprValue integer(std::int64_t i) noexcept;
  static ExprValue number(double d) noexcept;
  static ExprValue text(std::u16string s);
  static ExprValue text(std::u16string_view s) { return text(std::u16string(s)); }
  static ExprValue text(const char16_t* s) { return text(std::u16string(s)); }
  // UTF-8 in; invalid sequences become U+FFFD.
  static ExprValue textUtf8(std::string_view s);
  static ExprValue list(ValueList items);
  static ExprValue color(const Color& c);
  static ExprValue error() noexcept;
  // Maps are built with MapBuilder.

  ExprValue(const ExprValue& o) noexcept : kind_(o.kind_), bits_(o.bits_) { retain(); }
  ExprValue(ExprValue&& o) noexcept : kind_(o.kind_), bits_(o.bits_) {
    o.kind_ = ValueKind::Null;
    o.bits_ = 0;
  }
  ExprValue& operator=(const ExprValue& o) noexcept {
    if (this != &o) {
      o.retain();
      release();
      kind_ = o.kind_;
      bits_ = o.bits_;
    }
    return *this;
  }
  ExprValue& operator=(ExprValue&& o) noexcept {
    if (this != &o) {
      release();
      kind_ = o.kind_;
      bits_ = o.bits_;
      o.kind_ = ValueKind::Null;
      o.bits_ = 0;
    }
    return *this;
  }
  ~ExprValue() { release(); }

  ValueKind kind() const noexcept { return kind_; }
  bool isNull() const noexcept { return kind_ == ValueKind::Null; }
  bool isBool() const noexcept { return kind_ == ValueKind::Boolean; }
  bool isInteger() const noexcept { return kind_ == ValueKind::Integer; }
  bool isDouble() const noexcept { return kind_ == ValueKind::Double; }
  bool isNumber() const noexcept { return kind_ == ValueKind::Integer || kind_ == ValueKind::Double; }
  bool isText() const noexcept { return kind_ == ValueKind::Text; }
  bool isList() const noexcept { return kind_ == ValueKind::List; }
  bool isMap() const noexcept { return kind_ == ValueKind::Map; }
  bool isColor() const noexcept { return kind_ == ValueKind::Color; }
  bool isError() const noexcept { return kind_ == ValueKind::Error; }

  bool asBool() const noexcept { return b_; }
  std::int64_t asInteger() const noexcept { return i_; }
  // A number as a double (integers converted); 0 for other kinds.
  double toDouble() const noexcept {
    return kind_ == ValueKind::Double ? d_ : kind_ == ValueKind::Integer ? static_cast<double>(i_) : 0.0;
  }
  const std::u16string& asText() const noexcept;
  const ValueList& asList() const noexcept;
  const MapBlock& asMap() const noexcept;
  const Color& asColor() const noexcept;

  // Identity of the heap block (lists, maps); nullptr for inline kinds.
  const void* identity() const noexcept { return isHeap() ? p_ : nullptr; }

  // Plain value equality: numbers numerically (integer and double alike, NaN
  // equals nothing), texts by content, colours by channels, lists and maps by
  // identity, different kinds never.
  friend bool operator==(const ExprValue& a, const ExprValue& b) noexcept;

  // Hash consistent with ==: an integral double hashes as the equal integer.
  std::size_t hash() const noexcept;

 private:
  friend class MapBuilder;
  bool isHeap() const noexcept {
    return kind_ == ValueKind::Text || kind_ == ValueKind::List || kind_ == ValueKind::Map ||
           kind_ == ValueKind::Color;
  }
  void retain() const noexcept {
    if (isHeap()) p_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept {
    if (isHeap() && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  void destroy() noexcept;
  ExprValue(ValueKind k, detail::HeapBlock* p) noexcept : kind_(k), p_(p) {}

  ValueKind kind_;
  union {
    bool b_;
    std::int64_t i_;
    double d_;
    detail::HeapBlock* p_;
    std::uint64_t bits_;
  };
};

static_assert(sizeof(ExprValue) == 16, "ExprValue must stay two words");

struct ValueHash {
  std::size_t operator()(const ExprValue& v) const noexcept { return v.hash(); }
};

struct TextBlock : detail::HeapBlock {
  std::u16string text;
};
struct ListBlock : detail::HeapBlock {
  ValueList items;
};
struct ColorBlock : detail::HeapBlock {
  Color color;
};

// An ordered map from text keys to values. Small maps are searched linearly;
// larger ones carry a hash index built once.
struct MapBlock : detail::HeapBlock {
  std::vector<std::pair<std::u16string, ExprValue>> entries;
  std::vector<std::uint32_t> index;  // open-addressing slots, entry+1, 0 = empty
  const ExprValue* find(std::u16string_view key) const noexcept;
  bool contains(std::u16string_view key) const noexcept { return find(key) != nullptr; }
  std::size_t size() const noexcept { return entries.size(); }
};

class MapBuilder {
 public:
  // A key set twice keeps its first position and its last value.
  void set(std::u16string key, ExprValue value);
  std::size_t size() const { return entries_.size(); }
  ExprValue build();

 private:
  std::vector<std::pair<std::u16string, ExprValue>> entries_;
};

// The shared empty map (properties of a context without a feature).
const ExprValue& emptyMap();

}  // namespace tilevane
