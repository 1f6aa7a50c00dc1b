#pragma once
// All personal events, stored as one JSON array under "reminders.v1".
//
//   ReminderRepository repository(store);
//   auto events = repository.load();   // never throws
//   repository.save(events);           // throws ReminderSaveError
//
// Nothing stored is ever dropped by a save. Records that cannot be read are
// reported once ("reminders.invalid_record", naming only the kind of
// failure) and written back after the events. A value that is not a JSON
// array is copied aside before the first save may replace it; while that
// copy cannot be made, saves fail.
//
// Every rescued value keeps a key of its own, "rescued.reminders.v1.<n>"
// with n counting up from 1: a later unreadable value never replaces an
// earlier rescue. The keys lie outside what a backup carries and a restore
// replaces, so no restore deletes them. A copy that earlier versions kept
// under "reminders.v1.unreadable" (which a restore removes) is moved to such
// a key when the events are loaded.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/key_value_store.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

// The store did not write the events.
class ReminderSaveError : public std::runtime_error {
 public:
  ReminderSaveError() : std::runtime_error("Could not save reminders.") {}
};

class ReminderRepository {
 public:
  static constexpr std::string_view kKey = "reminders.v1";
  static constexpr std::string_view kRescuePrefix = "rescued.reminders.v1.";
  static constexpr std::string_view kLegacyUnreadableKey = "reminders.v1.unreadable";
  static constexpr const char* kInvalidRecordEvent = "reminders.invalid_record";

  // Receives the event name and the kind of the failure (never its text).
  using FailureReporter = std::function<void(const std::string& event, const std::string& errorKind)>;

  // Without a reporter, failures go to AppDiagnostics.failure.
  explicit ReminderRepository(std::shared_ptr<KeyValueStore> store, FailureReporter report = {});

  // The events in stored order; an absent or empty value is no events.
  std::vector<Reminder> load();
  // Stores `events` (then the records that could not be read). On failure the
  // store is reloaded from its file, so memory matches what is written.
  void save(const std::vector<Reminder>& events);

 private:
  void report(const std::string& errorKind) const;
  bool preserveUnreadable();
  // Copies `value` to a rescue key unless one holds it already.
  bool rescue(const PreferenceValue& value);
  void moveLegacyRescue();

  std::shared_ptr<KeyValueStore> store_;
  FailureReporter report_;
  std::vector<std::string> keptRecords_;
  // The unreadable stored value still to be copied aside, if any.
  std::optional<PreferenceValue> unpreserved_;
};

}  // namespace orvanta
