/*
 * Creates, compares, hashes and frees expression values, and builds and searches their maps.
 * Booleans, integers and doubles sit in the value itself; texts, lists, maps and colours live in
 * separate heap blocks reached through p_. Equality and hash must change together: numbers of both
 * kinds compare by value, while lists and maps compare by identity. MapBuilder::build and
 * MapBlock::find likewise share one hash and one probing scheme.
 */
#include "tilevane/style/expr_value.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {
// Doubles in [-2^63, 2^63) convert to int64 without overflow.
constexpr double kTwo63 = 9223372036854775808.0;

// Scrambles the bits so that nearby inputs land far apart. Each step can be undone, so different
// 64-bit inputs never meet before the final cast.
std::size_t mix(std::uint64_t x) noexcept {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}

std::size_t hashText(std::u16string_view s) noexcept { return std::hash<std::u16string_view>{}(s); }

std::size_t hashDouble(double d) noexcept {
  // NaN has many bit patterns; all of them get one hash.
  if (std::isnan(d)) return 0x6a09e667f3bcc908ULL;
  // Whole doubles hash as integers, because 3.0 equals the integer 3 and must share its hash; -0.0
  // becomes 0 the same way. The range test comes first, since casting a double outside int64 is
  // undefined.
  if (d >= -kTwo63 && d < kTwo63 && std::trunc(d) == d) {
    return mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
  }
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return mix(bits);
}

// Integers beyond 2^53 compare with doubles through their nearest double, so
// they hash as that double.
constexpr std::int64_t kTwo53 = std::int64_t{1} << 53;
}  // namespace

ExprValue ExprValue::boolean(bool b) noexcept {
  ExprValue v;
  v.kind_ = ValueKind::Boolean;
  v.b_ = b;
  return v;
}

ExprValue ExprValue::integer(std::int64_t i) noexcept {
  ExprValue v;
  v.kind_ = ValueKind::Integer;
  v.i_ = i;
  return v;
}

ExprValue ExprValue::number(double d) noexcept {
  ExprValue v;
  v.kind_ = ValueKind::Double;
  v.d_ = d;
  return v;
}

ExprValue ExprValue::text(std::u16string s) {
  auto* block = new TextBlock;
  block->text = std::move(s);
  return ExprValue(ValueKind::Text, block);
}

ExprValue ExprValue::textUtf8(std::string_view s) { return text(utf8ToUtf16(s)); }

ExprValue ExprValue::list(ValueList items) {
  auto* block = new ListBlock;
  block->items = std::move(items);
  return ExprValue(ValueKind::List, block);
}

ExprValue ExprValue::color(const Color& c) {
  auto* block = new ColorBlock;
  block->color = c;
  return ExprValue(ValueKind::Color, block);
}

ExprValue ExprValue::error() noexcept {
  ExprValue v;
  v.kind_ = ValueKind::Error;
  return v;
}

// These accessors cast without looking at the kind, so callers must check it first.
const std::u16string& ExprValue::asText() const noexcept { return static_cast<const TextBlock*>(p_)->text; }
const ValueList& ExprValue::asList() const noexcept { return static_cast<const ListBlock*>(p_)->items; }
const MapBlock& ExprValue::asMap() const noexcept { return *static_cast<const MapBlock*>(p_); }
const Color& ExprValue::asColor() const noexcept { return static_cast<const ColorBlock*>(p_)->color; }

// Frees the block outright without looking at its own count, so it may run only when no other
// value refers to that block.
void ExprValue::destroy() noexcept {
  switch (kind_) {
    case ValueKind::Text: delete static_cast<TextBlock*>(p_); break;
    case ValueKind::List: {
      // Nested lists are released iteratively so that a deeply nested value
      // cannot exhaust the stack when it dies.
      std::vector<ListBlock*> pending{static_cast<ListBlock*>(p_)};
      while (!pending.empty()) {
        ListBlock* block = pending.back();
        pending.pop_back();
        for (auto& item : block->items) {
          if (item.kind_ == ValueKind::List &&
              item.p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // That was the last reference, so the nested block joins the queue. The item is turned
            // into null so that deleting its parent does not release the block a second time.
            pending.push_back(static_cast<ListBlock*>(item.p_));
            item.kind_ = ValueKind::Null;
            item.bits_ = 0;
          } else if (item.kind_ == ValueKind::List) {
            // Another value still holds this list. Its count has already been lowered in the test
            // above, so the item is cleared here to keep it from being lowered again.
            item.kind_ = ValueKind::Null;
            item.bits_ = 0;
          }
        }
        delete block;
      }
      break;
    }
    case ValueKind::Map: delete static_cast<MapBlock*>(p_); break;
    case ValueKind::Color: delete static_cast<ColorBlock*>(p_); break;
    default: break;
  }
}

bool operator==(const ExprValue& a, const ExprValue& b) noexcept {
  // Numbers come before the kind check so that integer 1 equals double 1.0. Two integers compare
  // exactly; a mixed pair compares as doubles, so integer 2^53 + 1 equals double 2^53.
  if (a.isNumber() && b.isNumber()) {
    if (a.isInteger() && b.isInteger()) return a.i_ == b.i_;
    return a.toDouble() == b.toDouble();
  }
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case ValueKind::Null:
    case ValueKind::Error: return true;
    case ValueKind::Boolean: return a.b_ == b.b_;
    // The same block means the same text, which saves comparing the characters.
    case ValueKind::Text: return a.p_ == b.p_ || a.asText() == b.asText();
    case ValueKind::Color: return a.p_ == b.p_ || a.asColor() == b.asColor();
    case ValueKind::List:
    // Two separately built lists with equal items are not equal; only values sharing one block
    // are.
    case ValueKind::Map: return a.p_ == b.p_;
    default: return false;
  }
}

std::size_t ExprValue::hash() const noexcept {
  switch (kind_) {
    case ValueKind::Null: return 0x9e3779b97f4a7c15ULL;
    case ValueKind::Error: return 0x7f4a7c159e3779b9ULL;
    case ValueKind::Boolean: return b_ ? 0x51ed270b27d4eb2fULL : 0x27d4eb2f51ed270bULL;
    case ValueKind::Integer:
      // For example, 9007199254740993 rounds to 9007199254740992.0 and gets that double's hash.
      if (i_ > kTwo53 || i_ < -kTwo53) return hashDouble(static_cast<double>(i_));
      return mix(static_cast<std::uint64_t>(i_));
    case ValueKind::Double: return hashDouble(d_);
    case ValueKind::Text: return hashText(asText());
    case ValueKind::Color: {
      const Color& c = asColor();
      std::size_t h = 0xbb67ae8584caa73bULL;
      for (double ch : {c.r, c.g, c.b, c.a}) {
        std::uint64_t bits;
        // -0.0 equals 0.0 but has other bits, so it is normalised before its bits are read.
        double z = ch == 0 ? 0.0 : ch;
        std::memcpy(&bits, &z, sizeof bits);
        h = mix(h ^ bits);
      }
      return h;
    }
    case ValueKind::List:
    // Hashes the block's address, to match equality by identity.
    case ValueKind::Map: return mix(reinterpret_cast<std::uintptr_t>(p_));
  }
  return 0;
}

// The returned pointer refers into entries, so it is good only as long as this block lives.
const ExprValue* MapBlock::find(std::u16string_view key) const noexcept {
  if (index.empty()) {
    for (const auto& [k, v] : entries) {
      if (k.size() == key.size() && k == key) return &v;
    }
    return nullptr;
  }
  // The index size is a power of two, so this mask replaces a modulo.
  const std::size_t mask = index.size() - 1;
  // Probes slot by slot, wrapping at the end. It must stop, because build leaves at least half of
  // the slots empty, and an empty slot proves the key absent.
  for (std::size_t slot = hashText(key) & mask;; slot = (slot + 1) & mask) {
    std::uint32_t e = index[slot];
    if (e == 0) return nullptr;
    // Slots hold the entry's position plus one, which leaves 0 to mean empty.
    const auto& entry = entries[e - 1];
    if (entry.first == key) return &entry.second;
  }
}

// Only appends; repeated keys are sorted out in build.
void MapBuilder::set(std::u16string key, ExprValue value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

ExprValue MapBuilder::build() {
  auto* block = new MapBlock;
  constexpr std::size_t kLinearLimit = 12;
  // Counts the calls to set, repeated keys included. Up to 12 are merged by direct comparison and
  // get no index, which is how find knows to scan.
  if (entries_.size() <= kLinearLimit) {
    for (auto& [k, v] : entries_) {
      bool replaced = false;
      for (auto& existing : block->entries) {
        if (existing.first == k) {
          // The later value wins but the key keeps its first place: a = 1, b = 2, a = 3 builds a =
          // 3, b = 2.
          existing.second = std::move(v);
          replaced = true;
          break;
        }
      }
      if (!replaced) block->entries.emplace_back(std::move(k), std::move(v));
    }
  } else {
    std::unordered_map<std::u16string_view, std::size_t> seen;
    seen.reserve(entries_.size());
    // Short strings keep their characters inside the string object, so a reallocation would leave
    // the views in seen dangling.
    block->entries.reserve(entries_.size());
    for (auto& [k, v] : entries_) {
      auto it = seen.find(k);
      if (it != seen.end()) {
        block->entries[it->second].second = std::move(v);
      } else {
        block->entries.emplace_back(std::move(k), std::move(v));
        // The view must be of the stored key, as k has just been moved from.
        seen.emplace(block->entries.back().first, block->entries.size() - 1);
      }
    }
    // A view into entries stays valid: the vector was reserved up front.
    std::size_t slots = 16;
    while (slots < block->entries.size() * 2) slots <<= 1;
    // Thirteen distinct keys need at least 26 slots, so 16 doubles to 32.
    block->index.assign(slots, 0);
    for (std::size_t i = 0; i < block->entries.size(); ++i) {
      std::size_t slot = hashText(block->entries[i].first) & (slots - 1);
      while (block->index[slot] != 0) slot = (slot + 1) & (slots - 1);
      block->index[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }
  // Leaves the builder empty, so it can be used for another map.
  entries_.clear();
  return ExprValue(ValueKind::Map, block);
}

// Every call returns the same value, so empty maps taken from here are equal to each other despite
// comparison by identity.
const ExprValue& emptyMap() {
  static const ExprValue empty = MapBuilder().build();
  return empty;
}

}  // namespace tilevane
