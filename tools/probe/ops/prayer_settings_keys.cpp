/*
 * Writes the given keys into a key-value store in a temporary folder, then has the settings
 * repository load from that store, so the values pass through the repository's own reading code.
 */
#include "prayer_settings_keys.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "core/storage/key_value_store.h"
#include "features/prayer/data/prayer_settings_repository.h"

namespace orvanta::probe {

PrayerSettings prayerSettingsFromKeys(const Json& keys) {
  if (!keys.is_object()) throw ProbeError("prayer must be an object of prayer.* keys");
  QTemporaryDir dir;
  if (!dir.isValid()) throw ProbeError("no temporary folder for the settings");
  auto store = KeyValueStore::load(dir.filePath("store.json"));
  for (const auto& [key, value] : keys.items()) {
    if (!key.starts_with("prayer.")) throw ProbeError("not a prayer key: " + key);
    // Null and nested objects match no branch below, so the flag stays false and they end in the
    // same error as a failed write.
    bool stored = false;
    // The integer test must come before the general number test, which accepts integers too;
    // otherwise 5 would be stored as a double.
    if (value.is_string()) stored = store->setString(key, value.get<std::string>());
    else if (value.is_boolean()) stored = store->setBool(key, value.get<bool>());
    else if (value.is_number_integer()) stored = store->setInt(key, value.get<std::int64_t>());
    else if (value.is_number()) stored = store->setDouble(key, value.get<double>());
    else if (value.is_array()) stored = store->setStringList(key, value.get<std::vector<std::string>>());
    if (!stored) throw ProbeError("cannot store " + key);
  }
  return PrayerSettingsRepository(store).load();
}

}  // namespace orvanta::probe
