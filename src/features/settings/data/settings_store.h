#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// What the settings need of the per-user key-value store: typed reads that
// give nothing for a missing key or a value of another type, and writes that
// say whether they reached the disk.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::optional<std::string> getString(std::string_view key) const = 0;
  virtual std::optional<bool> getBool(std::string_view key) const = 0;
  virtual std::optional<std::int64_t> getInt(std::string_view key) const = 0;
  virtual std::optional<double> getDouble(std::string_view key) const = 0;
  virtual std::optional<std::vector<std::string>> getStringList(std::string_view key) const = 0;
  virtual bool containsKey(std::string_view key) const = 0;

  virtual bool setString(std::string_view key, std::string_view value) = 0;
  virtual bool setBool(std::string_view key, bool value) = 0;
  virtual bool setDouble(std::string_view key, double value) = 0;
  virtual bool setStringList(std::string_view key, const std::vector<std::string>& value) = 0;
  virtual bool remove(std::string_view key) = 0;
};

}  // namespace orvanta
