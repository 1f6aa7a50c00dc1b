#pragma once
// Owns all personal events: the application-wide list, changed only through
// the operations below. Each operation is written to the store first; the
// list changes only once the store accepted it. Writes run one at a time in
// call order and each sees the result of the ones before it.
//
//   auto& events = scope.read(remindersControllerProvider.notifier());
//   co_await events.upsert(event);       // throws ReminderSaveError, ReminderStateError
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/reminders/application/serial_write_queue.h"
#include "features/reminders/data/reminder_repository.h"
#include "features/reminders/domain/reminder_list.h"

namespace orvanta {

// A series operation that no longer fits the stored events; nothing was written.
class ReminderStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

inline const state::Provider<std::shared_ptr<ReminderRepository>> reminderRepositoryProvider{
    "reminderRepositoryProvider", [](state::Ref ref) {
      return std::make_shared<ReminderRepository>(ref.watch(sharedPreferencesProvider));
    }};

class RemindersController : public state::Notifier<ReminderList> {
 public:
  static constexpr const char* kParentMissing = "The parent series no longer exists.";
  static constexpr const char* kOccurrenceGone = "This occurrence is no longer part of the series.";

  ReminderList build(state::Ref ref) override;

  std::optional<Reminder> byId(std::string_view id) const;

  // 16 bytes from the system's secure random source as 32 lowercase hex digits.
  static std::string newId();

  // Appends a new event, or replaces the stored one with the same id in its
  // place, keeping the stored excluded days. A split-off event whose series
  // is gone is refused.
  QCoro::Task<void> upsert(Reminder event);
  // Removes the event and every event split off from it. Writes even when
  // nothing matched.
  QCoro::Task<void> remove(std::string id);
  // Removes one occurrence day from a repeating series and, with a
  // replacement, stores that as its own event of the series.
  QCoro::Task<void> excludeOccurrence(std::string id, IsoDay occurrence, std::optional<Reminder> replacement = {});
  // Writes nothing when the event is missing or already so.
  QCoro::Task<void> setEnabled(std::string id, bool enabled);

 private:
  // Gives the new list, or nothing when nothing changes.
  using Transform = std::function<std::optional<std::vector<Reminder>>(const std::vector<Reminder>&)>;
  QCoro::Task<void> write(Transform transform);
  Instant now() const;

  std::shared_ptr<SerialWriteQueue> queue_ = std::make_shared<SerialWriteQueue>();
};

inline const state::NotifierProvider<RemindersController> remindersControllerProvider{"remindersControllerProvider"};

}  // namespace orvanta
