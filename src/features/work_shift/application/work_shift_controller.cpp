/*
 * Each edit builds a complete new settings object from the current one and hands it to update,
 * which replaces the state and then saves. The three operations on single days of the custom cycle
 * copy it, change the copy and go through setCustomPattern, so they also make the custom cycle the
 * active one.
 */
#include "features/work_shift/application/work_shift_controller.h"

#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/reminders/platform/device_time_zone.h"

namespace orvanta {

WorkShiftSettingsPtr WorkShiftController::build(state::Ref ref) {
  // Watching the repository, rather than reading it, loads the settings again if its provider
  // changes.
  return ref.watch(workShiftRepositoryProvider)->load();
}

void WorkShiftController::setEnabled(bool enabled) { update(state()->withEnabled(enabled)); }

void WorkShiftController::setStartDate(IsoDay date) { update(state()->withStartDateIso(IsoDates::format(date))); }

void WorkShiftController::setPreset(const std::string& id) {
  const auto& current = state();
  auto next = current->withPresetId(id);
  // A start date already chosen is kept, so switching presets does not move the cycle's first day.
  if (!current->startDateIso() && id != WorkShiftPresets::kNoneId) next = next->withStartDateIso(todayText());
  update(std::move(next));
}

void WorkShiftController::setCustomPattern(WorkShiftPattern pattern) {
  if (pattern.empty()) pattern.push_back(WorkShiftKind::day);
  const auto& current = state();
  // Built in one step so that start date, id and pattern reach the views and the store together,
  // with one save.
  auto next = WorkShiftSettings::make(current->enabled(),
                                      current->startDateIso() ? current->startDateIso() : todayText(),
                                      std::string(WorkShiftPresets::kCustomId), std::move(pattern));
  update(std::move(next));
}

void WorkShiftController::addCustomDay() {
  auto pattern = state()->customPattern();
  if (pattern.size() >= WorkShiftSettings::kMaxCustomDays) return;
  pattern.push_back(WorkShiftKind::day);
  setCustomPattern(std::move(pattern));
}

void WorkShiftController::setCustomDay(int index, WorkShiftKind kind) {
  auto pattern = state()->customPattern();
  if (index < 0 || index >= static_cast<int>(pattern.size())) return;
  pattern[static_cast<std::size_t>(index)] = kind;
  setCustomPattern(std::move(pattern));
}

void WorkShiftController::removeCustomDay(int index) {
  auto pattern = state()->customPattern();
  if (pattern.size() <= 1 || index < 0 || index >= static_cast<int>(pattern.size())) return;
  pattern.erase(pattern.begin() + index);
  setCustomPattern(std::move(pattern));
}

void WorkShiftController::update(WorkShiftSettingsPtr next) {
  if (next == state()) return;
  setState(next);
  ref().read(workShiftRepositoryProvider)->save(*next);
}

std::string WorkShiftController::todayText() const {
  const auto now = ref().read(clockProvider)->now();
  // The date depends on the zone: 22:30 UTC is already the next day at UTC+3.
  return IsoDates::format(ZonedTimes::localDate(now, ref().read(deviceTimeZoneProvider)));
}

}  // namespace orvanta
