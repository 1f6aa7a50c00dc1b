/*
 * Holds the month on screen as a calendar system, year and month, and moves it on paging, direct
 * choice, a return to today or a change of day. Build fixes the paging bounds for the primary
 * calendar, and move and show test their targets against them. The selected day lives in its own
 * notifier, which decides whether the month may follow today.
 */
#include "features/calendar/application/displayed_month_controller.h"

#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

CalendarSystem primaryCalendar(const AppSettings& s) { return s.primaryCalendar(); }

}  // namespace

DisplayedMonth DisplayedMonthController::currentMonth(CalendarSystem system) const {
  const CalendarConverter converter = ref().read(calendarConverterProvider);
  const CalendarDate today = converter.fromIsoDate(ref().read(todayProvider), system).date;
  return {system, today.year(), today.month()};
}

DisplayedMonth DisplayedMonthController::build(state::Ref ref) {
  // The only value watched here. Converter and today are merely read, because watching them would
  // rebuild and throw the user back to today's month on each change.
  const CalendarSystem system = ref.watch(state::select(settingsControllerProvider, &primaryCalendar));
  bounds_ = MonthBounds::of(ref.read(calendarConverterProvider), system);
  // Carries a user who was looking at "this month" into the next one at
  // midnight; one looking at another month, or with a day selected, stays.
  ref.listen(todayProvider, [this, alive = aliveToken()](const IsoDay* previous, const IsoDay& next) {
    // Without a previous day there is no month to compare with, so the displayed one is left
    // alone.
    if (!alive || !previous || *previous == next) return;
    if (this->ref().read(selectedDateProvider)) return;
    // Compares the day that has just ended, not the new one: when the month turns, only the old
    // day still falls in the month on screen.
    const CalendarDate before =
        this->ref().read(calendarConverterProvider).fromIsoDate(*previous, state().system).date;
    if (before.year() == state().year && before.month() == state().month) setState(currentMonth(state().system));
  });
  const CalendarConverter converter = ref.read(calendarConverterProvider);
  const CalendarDate today = converter.fromIsoDate(ref.read(todayProvider), system).date;
  return {system, today.year(), today.month()};
}

void DisplayedMonthController::move(int step) {
  const DisplayedMonth target = state().shifted(step);
  // A step past either bound leaves the state untouched, so callers need not check first.
  if (bounds_.contains(target)) setState(target);
}

void DisplayedMonthController::show(int month, int year) {
  // Rejects impossible values before a target is built and compared with the bounds.
  if (month < 1 || month > 12 || year < 1) return;
  const DisplayedMonth target{state().system, year, month};
  if (target == state() || !bounds_.contains(target)) return;
  setState(target);
}

void DisplayedMonthController::goToToday() {
  setState(currentMonth(state().system));
  // With no day selected, the listener in build can again carry the month forward when today
  // changes.
  ref().read(selectedDateProvider.notifier()).clear();
}

const state::NotifierProvider<DisplayedMonthController> displayedMonthProvider{"displayedMonthProvider"};
const state::NotifierProvider<SelectedDateController> selectedDateProvider{"selectedDateProvider"};

const state::Provider<IsoDay> effectiveSelectedDateProvider{"effectiveSelectedDateProvider", [](state::Ref ref) {
                                                              const auto selected = ref.watch(selectedDateProvider);
                                                              // Today is watched only while nothing is selected,
                                                              // so a change of day does not disturb a selection.
                                                              return selected ? *selected : ref.watch(todayProvider);
                                                            }};

}  // namespace orvanta
