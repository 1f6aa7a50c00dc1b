#pragma once

#include <functional>
#include <memory>
#include <string>

#include "features/settings/data/settings_store.h"
#include "features/settings/domain/app_settings.h"

namespace orvanta {

// Keeps AppSettings in the key-value store. Holds the store and nothing
// else; `load` reads the store's in-memory copy.
class SettingsRepository {
 public:
  // Receives failed writes under a dotted event name with a detail text.
  using FailureReporter = std::function<void(const std::string& event, const std::string& detail)>;

  static constexpr const char* kSaveFailedEvent = "settings.save_failed";
  static constexpr const char* kHijriOffsetSaveFailedEvent = "settings.hijri_offset_save_failed";

  // Without a reporter, failures go to AppDiagnostics.failure.
  explicit SettingsRepository(std::shared_ptr<SettingsStore> store, FailureReporter reportFailure = {});

  // Every key absent, unknown or of another type reads as its default.
  AppSettings load() const;

  // Writes the ten keys other than the hijri correction, all of them even
  // when one fails; deletes nothing. False (and reported) when any write
  // failed; the ones that succeeded stay written.
  bool save(const AppSettings& settings);

  // Writes the correction pair (or the empty list when either half is
  // missing) and, only once that write succeeded, removes the earlier
  // offset key. False (and reported) when a write failed; the earlier key
  // then stays.
  bool saveHijriOffset(const AppSettings& settings);

 private:
  void report(const char* event, const std::string& detail) const;

  std::shared_ptr<SettingsStore> store_;
  FailureReporter reportFailure_;
};

}  // namespace orvanta
