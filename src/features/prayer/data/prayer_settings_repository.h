#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

class KeyValueStore;

// A write of the prayer settings that the store did not accept; names the key.
class PrayerSettingsWriteError : public std::runtime_error {
 public:
  explicit PrayerSettingsWriteError(const std::string& key)
      : std::runtime_error("prayer settings could not be stored (" + key + ")"), key_(key) {}
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// Keeps the prayer settings in the key-value store under "prayer." keys (a
// backup copies those keys verbatim, so names, types and the alert JSON are a
// file format) and migrates the alerts of the older single-key layout.
class PrayerSettingsRepository {
 public:
  explicit PrayerSettingsRepository(std::shared_ptr<KeyValueStore> store) : store_(std::move(store)) {}

  // Never fails: anything stored wrongly reads as its default.
  PrayerSettings load() const;

  // Writes every key in a fixed order, so that a complete save leaves the
  // store equal to `settings` whatever was there before. Stops at the first
  // write the store refuses and throws PrayerSettingsWriteError; the next
  // complete save repairs the partial state.
  void save(const PrayerSettings& settings) const;

 private:
  std::shared_ptr<KeyValueStore> store_;
};

}  // namespace orvanta
