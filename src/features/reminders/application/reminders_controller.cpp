/*
 * Each changing operation wraps its edit in a transform that receives the stored events and
 * returns a new list, returns nothing, or throws. write queues the transform, which sees the list
 * only when its turn comes, so checks such as a missing parent take earlier writes into account.
 * The save precedes the state change, so a save that throws leaves the list as it was.
 */
#include "features/reminders/application/reminders_controller.h"

#include <algorithm>
#include <array>

#include <QRandomGenerator>

#include "core/time/time_providers.h"

namespace orvanta {

ReminderList RemindersController::build(state::Ref ref) {
  // Watched, so a new repository loads the list again.
  return ReminderList(ref.watch(reminderRepositoryProvider)->load());
}

std::optional<Reminder> RemindersController::byId(std::string_view id) const {
  for (const Reminder& event : state()) {
    if (event.id == id) return event;
  }
  return std::nullopt;
}

std::string RemindersController::newId() {
  std::array<quint32, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (quint32 word : words) {
    // Takes the highest four bits first and keeps leading zeros: 0x0A2B3C4D gives "0a2b3c4d". Four
    // words of eight digits make 32.
    for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(word >> shift) & 0xF];
  }
  return id;
}

Instant RemindersController::now() const { return toStoredPrecision(ref().read(clockProvider)->now()); }

QCoro::Task<void> RemindersController::write(Transform transform) {
  auto alive = aliveToken();
  auto job = [this, alive, transform = std::move(transform)] {
    if (!alive) return;  // disposed meanwhile: the write counts as done
    std::optional<std::vector<Reminder>> next = transform(state().items());
    // Nothing is saved or announced, yet the caller's task completes normally.
    if (!next) return;
    ReminderList saved(std::move(*next));
    ref().read(reminderRepositoryProvider)->save(saved.items());
    // If the controller was disposed during the save, the stored data stands and only the state
    // update is skipped.
    if (alive) setState(std::move(saved));
  };
  auto running = SerialWriteQueue::run(queue_, std::move(job));
  co_await std::move(running);
}

QCoro::Task<void> RemindersController::upsert(Reminder event) {
  return write([event = std::move(event)](const std::vector<Reminder>& current) -> std::optional<std::vector<Reminder>> {
    const auto hasId = [&](const std::string& id) {
      return std::any_of(current.begin(), current.end(), [&](const Reminder& e) { return e.id == id; });
    };
    // Thrown inside the queued job, so it reaches the awaiting caller before anything is saved.
    if (event.seriesId && !hasId(*event.seriesId)) throw ReminderStateError(kParentMissing);
    std::vector<Reminder> next = current;
    const auto stored = std::find_if(next.begin(), next.end(), [&](const Reminder& e) { return e.id == event.id; });
    if (stored == next.end()) {
      next.push_back(event);
    } else {
      // The excluded days are the series' own record; an editor's copy may be stale.
      *stored = event.withExcludedDates(stored->excludedDates);
    }
    return next;
  });
}

QCoro::Task<void> RemindersController::remove(std::string id) {
  return write([id = std::move(id)](const std::vector<Reminder>& current) -> std::optional<std::vector<Reminder>> {
    std::vector<Reminder> next;
    next.reserve(current.size());
    for (const Reminder& event : current) {
      // An absent seriesId never equals an id, so standalone events stay. Removing "a" drops event
      // "a" and those whose seriesId is "a".
      if (event.id != id && event.seriesId != id) next.push_back(event);
    }
    return next;
  });
}

QCoro::Task<void> RemindersController::excludeOccurrence(std::string id, IsoDay occurrence,
                                                         std::optional<Reminder> replacement) {
  // Taken at the call, not when the queued write gets its turn.
  const Instant updated = now();
  return write([id = std::move(id), occurrence, replacement = std::move(replacement),
                updated](const std::vector<Reminder>& current) -> std::optional<std::vector<Reminder>> {
    std::vector<Reminder> next = current;
    const auto series = std::find_if(next.begin(), next.end(), [&](const Reminder& e) { return e.id == id; });
    // Refuses a missing event, one that does not repeat, and a day already excluded, so the same
    // occurrence cannot be split off twice.
    if (series == next.end() || series->rule.frequency == RecurrenceFrequency::once ||
        std::find(series->excludedDates.begin(), series->excludedDates.end(), occurrence) !=
            series->excludedDates.end()) {
      throw ReminderStateError(kOccurrenceGone);
    }
    std::vector<IsoDay> excluded = series->excludedDates;
    excluded.push_back(occurrence);
    *series = series->withExcludedDates(std::move(excluded)).withUpdatedAt(updated);
    // Comes after the series is updated, because push_back may reallocate and invalidate the
    // iterator. The series id lets remove find the replacement later.
    if (replacement) next.push_back(replacement->withSeriesId(id));
    return next;
  });
}

QCoro::Task<void> RemindersController::setEnabled(std::string id, bool enabled) {
  const Instant updated = now();
  return write([id = std::move(id), enabled,
                updated](const std::vector<Reminder>& current) -> std::optional<std::vector<Reminder>> {
    const auto stored = std::find_if(current.begin(), current.end(), [&](const Reminder& e) { return e.id == id; });
    // An unchanged event also keeps its old update time.
    if (stored == current.end() || stored->isEnabled == enabled) return std::nullopt;
    std::vector<Reminder> next = current;
    // The iterator belongs to current, so its offset is used to find the same event in the copy.
    next[static_cast<std::size_t>(stored - current.begin())] = stored->withEnabled(enabled).withUpdatedAt(updated);
    return next;
  });
}

}  // namespace orvanta
