/*
 * Checks which entries an LruCache gives up, in what order, and when its eviction callback hears
 * of it. Most tests go through a fixture that logs evicted pairs, so a test changes the cache and
 * then compares that log with the remaining keys and total cost. Keys are listed from least to
 * most recently used.
 */
#include "tilevane/cache/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tilevane {
namespace {

using Evicted = std::vector<std::pair<std::string, int>>;

// The callback holds `this`, so an instance must stay where it was built. `evicted` is declared
// before `cache` and therefore outlives it.
struct CostedCache {
  Evicted evicted;
  LruCache<std::string, int> cache;
  // Each int is its own cost, so the numbers put in add up directly to totalCost().
  explicit CostedCache(std::size_t maxEntries, std::optional<std::int64_t> budget = std::nullopt)
      : cache(maxEntries, budget, [](const int& v) { return static_cast<std::int64_t>(v); },
              [this](const std::string& k, const int& v) { evicted.emplace_back(k, v); }) {}
};

TEST(LruCacheTest, CountLimitEvictsLeastRecentlyUsed) {
  CostedCache c(2);
  c.cache.put("a", 1);
  c.cache.put("b", 2);
  // The read makes "a" newer than "b", so the third entry pushes out "b".
  EXPECT_EQ(c.cache.get("a"), 1);
  c.cache.put("c", 3);
  EXPECT_EQ(c.evicted, (Evicted{{"b", 2}}));
  EXPECT_EQ(c.cache.keys(), (std::vector<std::string>{"a", "c"}));
  // containsKey does not refresh: "a" is still the oldest.
  EXPECT_TRUE(c.cache.containsKey("a"));
  c.cache.put("d", 4);
  EXPECT_EQ(c.evicted.back(), (std::pair<std::string, int>{"a", 1}));
  EXPECT_EQ(c.cache.get("a"), std::nullopt);
}

TEST(LruCacheTest, BudgetEvictsButKeepsOneOversizedEntry) {
  CostedCache c(10, 100);
  c.cache.put("a", 60);
  // 60 + 50 = 110 is over 100; dropping "a" leaves 50.
  c.cache.put("b", 50);
  EXPECT_EQ(c.evicted, (Evicted{{"a", 60}}));
  EXPECT_EQ(c.cache.totalCost(), 50);
  c.cache.put("big", 150);
  EXPECT_EQ(c.cache.keys(), (std::vector<std::string>{"big"}));
  EXPECT_EQ(c.cache.totalCost(), 150);
  c.cache.setMaxCost(10);  // one entry stays whatever its cost
  EXPECT_EQ(c.cache.size(), 1u);
  // 150 + 1 is over the new limit of 10, so "big" goes now that another entry can stay.
  c.cache.put("x", 1);
  EXPECT_EQ(c.cache.keys(), (std::vector<std::string>{"x"}));
  EXPECT_EQ(c.cache.totalCost(), 1);
}

TEST(LruCacheTest, ReplacingAValueEvictsOnlyADifferentObject) {
  std::vector<int> evicted;
  LruCache<int, std::shared_ptr<int>> cache(
      4, 100, [](const std::shared_ptr<int>& v) { return static_cast<std::int64_t>(*v); },
      [&](const int&, const std::shared_ptr<int>& v) { evicted.push_back(*v); });
  auto same = std::make_shared<int>(10);
  cache.put(1, same);
  // Putting the same pointer again must not report it evicted, since the cache still holds it, nor
  // count its cost twice.
  cache.put(1, same);
  EXPECT_TRUE(evicted.empty());
  EXPECT_EQ(cache.totalCost(), 10);
  cache.put(1, std::make_shared<int>(20));
  EXPECT_EQ(evicted, std::vector<int>{10});
  EXPECT_EQ(cache.totalCost(), 20);
}

TEST(LruCacheTest, RemoveHandsOverWithoutEvicting) {
  CostedCache c(4, 100);
  c.cache.put("a", 5);
  EXPECT_EQ(c.cache.remove("a"), 5);
  EXPECT_EQ(c.cache.remove("a"), std::nullopt);
  EXPECT_TRUE(c.evicted.empty());
  EXPECT_EQ(c.cache.totalCost(), 0);
}

TEST(LruCacheTest, ClearEmptiesBeforeTellingTheCallback) {
  std::vector<std::size_t> sizesSeen;
  Evicted evicted;
  LruCache<std::string, int>* self = nullptr;
  LruCache<std::string, int> cache(4, std::nullopt, {}, [&](const std::string& k, const int& v) {
    sizesSeen.push_back(self->size());
    evicted.emplace_back(k, v);
  });
  // Must be set before anything evicts, because the callback dereferences it.
  self = &cache;
  cache.put("a", 1);
  cache.put("b", 2);
  cache.clear();
  EXPECT_EQ(evicted, (Evicted{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{0, 0}));
}

TEST(LruCacheTest, RemoveWhereEvictsMatchesInRecencyOrder) {
  CostedCache c(10, 1000);
  for (int i = 1; i <= 5; ++i) c.cache.put("k" + std::to_string(i), i);
  // The order becomes k2, k3, k4, k5, k1, so k1 is evicted last; 2 + 4 = 6 remains.
  c.cache.get("k1");
  c.cache.removeWhere([](const std::string&, const int& v) { return v % 2 == 1; });
  EXPECT_EQ(c.evicted, (Evicted{{"k3", 3}, {"k5", 5}, {"k1", 1}}));
  EXPECT_EQ(c.cache.totalCost(), 6);
}

}  // namespace
}  // namespace tilevane
