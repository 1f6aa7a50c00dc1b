#pragma once
// The user's one rota, for every view: its state is the current settings,
// read from the store once and written through after every change.
//
//   const auto settings = scope.read(workShiftControllerProvider);
//   auto kind = workShiftForDate(*settings, day);               // calendar views
//   scope.read(workShiftControllerProvider.notifier()).setPreset("d2r1");   // throws WorkShiftSaveError
//
// Every accepted operation sets the new state at once (all views rebuild)
// and then writes the whole settings; a failed write throws
// WorkShiftSaveError and keeps the new state for the rest of the run. The
// store writes synchronously, so the operations do too.
#include <memory>

#include "core/state/notifier.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/work_shift/data/work_shift_repository.h"
#include "features/work_shift/domain/work_shift.h"
#include "features/work_shift/domain/work_shift_day.h"

namespace orvanta {

inline const state::Provider<std::shared_ptr<WorkShiftRepository>> workShiftRepositoryProvider{
    "workShiftRepositoryProvider", [](state::Ref ref) {
      return std::make_shared<WorkShiftRepository>(ref.watch(sharedPreferencesProvider));
    }};

class WorkShiftController : public state::Notifier<WorkShiftSettingsPtr> {
 public:
  WorkShiftSettingsPtr build(state::Ref ref) override;

  void setEnabled(bool enabled);
  // The civil day itself (its own year, month and day).
  void setStartDate(IsoDay date);
  // Also starts the cycle today when no start date is set and the id is not
  // "none".
  void setPreset(const std::string& id);
  // Makes the given cycle (one day shift when empty) the active one; starts
  // it today when no start date is set.
  void setCustomPattern(WorkShiftPattern pattern);
  // Changes nothing once the cycle has WorkShiftSettings::kMaxCustomDays.
  void addCustomDay();
  // Out-of-range indexes change nothing.
  void setCustomDay(int index, WorkShiftKind kind);
  // Out-of-range indexes and the last remaining day change nothing.
  void removeCustomDay(int index);

 private:
  void update(WorkShiftSettingsPtr next);
  // The device's local date now, as "yyyy-MM-dd".
  std::string todayText() const;
};

inline const state::NotifierProvider<WorkShiftController> workShiftControllerProvider{"workShiftControllerProvider"};

}  // namespace orvanta
