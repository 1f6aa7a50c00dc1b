#pragma once
// Least-recently-used map bounded by an entry count and, optionally, by a cost
// budget. Owners release evicted values through the eviction callback (images,
// for instance); a value taken out with remove() is not evicted, the caller
// owns it from then on. Not thread-safe.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tilevane {

namespace lru_detail {
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Re-putting the very same object must not evict it. Only shared handles have
// an identity here; plain values are always treated as a new object.
template <typename V>
bool sameObject(const V& a, const V& b) {
  if constexpr (IsSharedPtr<V>::value) {
    return a.get() == b.get();
  } else {
    return false;
  }
}
}  // namespace lru_detail

template <typename K, typename V, typename Hash = std::hash<K>>
class LruCache {
 public:
  using CostOf = std::function<std::int64_t(const V&)>;
  using OnEvict = std::function<void(const K&, const V&)>;

  // maxCost: the budget, or none for a cache bounded only by its entry count.
  // costOf must return the same number for a value when it enters and when it
  // leaves.
  explicit LruCache(std::size_t maxEntries, std::optional<std::int64_t> maxCost = std::nullopt, CostOf costOf = {},
                    OnEvict onEvict = {})
      : maxEntries_(maxEntries), maxCost_(maxCost), costOf_(std::move(costOf)), onEvict_(std::move(onEvict)) {}

  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The value, which becomes the newest entry; none when absent.
  std::optional<V> get(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    entries_.splice(entries_.end(), entries_, it->second);
    return it->second->second;
  }

  bool containsKey(const K& key) const { return index_.count(key) != 0; }

  void put(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      Entry old = std::move(*it->second);
      entries_.erase(it->second);
      index_.erase(it);
      totalCost_ -= cost(old.second);
      if (!lru_detail::sameObject(old.second, value) && onEvict_) onEvict_(old.first, old.second);
    }
    totalCost_ += cost(value);
    entries_.emplace_back(key, std::move(value));
    index_.emplace(key, std::prev(entries_.end()));
    shrink();
  }

  // Takes the entry out without calling the eviction callback.
  std::optional<V> remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    V value = std::move(it->second->second);
    entries_.erase(it->second);
    index_.erase(it);
    totalCost_ -= cost(value);
    return value;
  }

  // Empties the cache first, then tells the callback about every former
  // entry, oldest first; a callback that reads the cache finds it empty.
  void clear() {
    std::list<Entry> old;
    old.swap(entries_);
    index_.clear();
    totalCost_ = 0;
    if (onEvict_) {
      for (const auto& [k, v] : old) onEvict_(k, v);
    }
  }

  void setMaxCost(std::optional<std::int64_t> budget) {
    maxCost_ = budget;
    shrink();
  }

  // Removes (and evicts) every entry the test accepts, in recency order.
  template <typename Test>
  void removeWhere(Test&& test) {
    std::vector<K> keys;
    for (const auto& [k, v] : entries_) {
      if (test(k, v)) keys.push_back(k);
    }
    for (const auto& k : keys) {
      auto value = remove(k);
      if (value && onEvict_) onEvict_(k, *value);
    }
  }

  std::size_t size() const { return entries_.size(); }
  std::int64_t totalCost() const { return totalCost_; }
  std::size_t maxEntries() const { return maxEntries_; }
  std::optional<std::int64_t> maxCost() const { return maxCost_; }

  // Keys oldest first.
  std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(entries_.size());
    for (const auto& [k, v] : entries_) out.push_back(k);
    return out;
  }

 private:
  using Entry = std::pair<K, V>;

  std::int64_t cost(const V& v) const { return costOf_ ? costOf_(v) : 0; }

  // The count limit always holds; the budget never evicts the last entry, so a
  // single value dearer than the whole budget stays.
  void shrink() {
    while (!entries_.empty() &&
           (entries_.size() > maxEntries_ || (maxCost_ && totalCost_ > *maxCost_ && entries_.size() >= 2))) {
      Entry oldest = std::move(entries_.front());
      index_.erase(oldest.first);
      entries_.pop_front();
      totalCost_ -= cost(oldest.second);
      if (onEvict_) onEvict_(oldest.first, oldest.second);
    }
  }

  std::size_t maxEntries_;
  std::optional<std::int64_t> maxCost_;
  CostOf costOf_;
  OnEvict onEvict_;
  std::list<Entry> entries_;  // oldest first
  std::unordered_map<K, typename std::list<Entry>::iterator, Hash> index_;
  std::int64_t totalCost_ = 0;
};

}  // namespace tilevane
