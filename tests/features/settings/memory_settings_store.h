/*
 * Lets the settings tests run without a file: the setters share one function that counts and may
 * fail, and the getters share one typed lookup. Tests fill the public map directly to prepare
 * stored values, which counts as no write, and read it back afterwards.
 */
#pragma once
// An in-memory key-value store with typed values and switchable write
// failures, for the settings tests.
#include <map>
#include <set>
#include <string>
#include <variant>

#include "features/settings/data/settings_store.h"

namespace orvanta::testing {

class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<std::string, bool, std::int64_t, double, std::vector<std::string>>;

  // The transparent comparator lets find() take a string_view without building a string.
  std::map<std::string, Value, std::less<>> values;
  std::set<std::string, std::less<>> failingKeys;  // writes and removals of these fail
  // Counts attempts, failed ones included.
  int writes = 0;

  // A value held under another type reads as absent, with no conversion: an std::int64_t 2 is not
  // found by getDouble().
  template <typename T>
  std::optional<T> typed(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
  }

  std::optional<std::string> getString(std::string_view key) const override { return typed<std::string>(key); }
  std::optional<bool> getBool(std::string_view key) const override { return typed<bool>(key); }
  std::optional<std::int64_t> getInt(std::string_view key) const override { return typed<std::int64_t>(key); }
  std::optional<double> getDouble(std::string_view key) const override { return typed<double>(key); }
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const override {
    return typed<std::vector<std::string>>(key);
  }
  // Looks at the key alone, so it can be true where a typed getter returns nullopt.
  bool containsKey(std::string_view key) const override { return values.find(key) != values.end(); }

  // Like the real store: memory changes at once, the write may still fail.
  bool put(std::string_view key, Value value) {
    ++writes;
    values.insert_or_assign(std::string(key), std::move(value));
    return !failingKeys.count(key);
  }
  bool setString(std::string_view key, std::string_view value) override { return put(key, std::string(value)); }
  bool setBool(std::string_view key, bool value) override { return put(key, value); }
  bool setDouble(std::string_view key, double value) override { return put(key, value); }
  bool setStringList(std::string_view key, const std::vector<std::string>& value) override { return put(key, value); }
  // Unlike put(), a failing removal leaves the value in memory. Removing an absent key succeeds
  // and still counts as a write.
  bool remove(std::string_view key) override {
    ++writes;
    if (failingKeys.count(key)) return false;
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    return true;
  }
};

}  // namespace orvanta::testing
