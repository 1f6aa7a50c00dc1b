#pragma once
// The occasions the user follows and the reminders set on them, kept under
// "calendar.followedOccasions" (a list of "id:followed:daysBefore:minutes"
// texts; the backup copies the key as it stands). Every change is the new
// state at once and is then written; a failed write is reported as
// "occasions.followed_save_failed" and the state keeps the change.
#include <functional>
#include <optional>
#include <string>

#include "core/state/notifier.h"
#include "features/occasions/domain/occasion_preference.h"

namespace orvanta {

// Where failures of the occasion stores go (the diagnostics by default;
// tests record them).
using OccasionFailureReporter = std::function<void(const std::string& event, const std::string& detail)>;
extern const state::Provider<OccasionFailureReporter> occasionFailureReporterProvider;

class OccasionPreferences : public state::Notifier<OccasionPreferenceMap> {
 public:
  static constexpr const char* kKey = "calendar.followedOccasions";
  static constexpr const char* kSaveFailedEvent = "occasions.followed_save_failed";

  OccasionPreferenceMap build(state::Ref ref) override;
  // Keeps the id's reminder; false when the write failed.
  bool follow(long long id, bool followed);
  // Sets or (with nothing) removes the reminder; keeps `followed`.
  bool remind(long long id, std::optional<OccasionAlert> alert);

 private:
  bool update(long long id, const OccasionPreference& value);
};

inline const state::NotifierProvider<OccasionPreferences> occasionPreferencesProvider{"occasionPreferencesProvider"};

}  // namespace orvanta
