#pragma once

#include <memory>

#include "core/storage/key_value_store.h"
#include "features/settings/data/settings_store.h"

namespace orvanta {

// The per-user key-value store as the settings see it. Reads and writes go
// straight through: the store already gives nothing for a value of another
// type and says whether each write reached the disk.
class KeyValueSettingsStore : public SettingsStore {
 public:
  explicit KeyValueSettingsStore(std::shared_ptr<KeyValueStore> store);

  std::optional<std::string> getString(std::string_view key) const override;
  std::optional<bool> getBool(std::string_view key) const override;
  std::optional<std::int64_t> getInt(std::string_view key) const override;
  std::optional<double> getDouble(std::string_view key) const override;
  std::optional<std::vector<std::string>> getStringList(std::string_view key) const override;
  bool containsKey(std::string_view key) const override;

  bool setString(std::string_view key, std::string_view value) override;
  bool setBool(std::string_view key, bool value) override;
  bool setDouble(std::string_view key, double value) override;
  bool setStringList(std::string_view key, const std::vector<std::string>& value) override;
  bool remove(std::string_view key) override;

 private:
  std::shared_ptr<KeyValueStore> store_;
};

}  // namespace orvanta
