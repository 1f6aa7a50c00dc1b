/*
 * Adapts a shared key-value store to the interface the settings repository works with. Each call
 * is forwarded with its key and value unchanged and nothing is cached, so a read gives what the
 * underlying store answers at that moment. The constructor refuses a null pointer, which lets the
 * other methods dereference it without a check.
 */
#include "features/settings/data/key_value_settings_store.h"

#include <stdexcept>

namespace orvanta {

KeyValueSettingsStore::KeyValueSettingsStore(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {
  // Tests the member, because the parameter has been moved from and is already empty here.
  if (!store_) throw std::invalid_argument("KeyValueSettingsStore needs an opened key-value store");
}

// An empty result is handed on as it is; choosing a default is left to the repository.
std::optional<std::string> KeyValueSettingsStore::getString(std::string_view key) const {
  return store_->getString(key);
}
std::optional<bool> KeyValueSettingsStore::getBool(std::string_view key) const { return store_->getBool(key); }
// Integers have a getter but no setter here: the repository reads one for the earlier offset key
// and writes offsets as a list of strings.
std::optional<std::int64_t> KeyValueSettingsStore::getInt(std::string_view key) const { return store_->getInt(key); }
std::optional<double> KeyValueSettingsStore::getDouble(std::string_view key) const {
  return store_->getDouble(key);
}
std::optional<std::vector<std::string>> KeyValueSettingsStore::getStringList(std::string_view key) const {
  return store_->getStringList(key);
}
bool KeyValueSettingsStore::containsKey(std::string_view key) const { return store_->containsKey(key); }

bool KeyValueSettingsStore::setString(std::string_view key, std::string_view value) {
  return store_->setString(key, value);
}
bool KeyValueSettingsStore::setBool(std::string_view key, bool value) { return store_->setBool(key, value); }
bool KeyValueSettingsStore::setDouble(std::string_view key, double value) { return store_->setDouble(key, value); }
bool KeyValueSettingsStore::setStringList(std::string_view key, const std::vector<std::string>& value) {
  return store_->setStringList(key, value);
}
bool KeyValueSettingsStore::remove(std::string_view key) { return store_->remove(key); }

}  // namespace orvanta
