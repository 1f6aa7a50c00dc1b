#pragma once
// The month the calendar screens show and the day selected on them. Paging
// stays within the months that every calendar can show (MonthBounds): next,
// previous and show do nothing beyond them, and screens ask canGoNext and
// canGoPrevious to enable their arrows.
#include <optional>

#include "core/state/notifier.h"
#include "features/calendar/domain/displayed_month.h"
#include "features/calendar/domain/month_bounds.h"

namespace orvanta {

class DisplayedMonthController : public state::Notifier<DisplayedMonth> {
 public:
  DisplayedMonth build(state::Ref ref) override;

  void next() { move(1); }
  void previous() { move(-1); }
  // Ignored for a month outside 1..12, a year below 1, a month beyond the
  // bounds, or the month already shown.
  void show(int month, int year);
  // The month of today in the shown calendar; clears the selected day.
  void goToToday();

  bool canGoNext() const { return state().serial() < bounds_.last.serial(); }
  bool canGoPrevious() const { return state().serial() > bounds_.first.serial(); }
  const MonthBounds& bounds() const { return bounds_; }

 private:
  void move(int step);
  DisplayedMonth currentMonth(CalendarSystem system) const;

  MonthBounds bounds_;
};

class SelectedDateController : public state::Notifier<std::optional<IsoDay>> {
 public:
  std::optional<IsoDay> build(state::Ref) override { return std::nullopt; }
  void select(IsoDay day) { setState(day); }
  void clear() { setState(std::nullopt); }
};

extern const state::NotifierProvider<DisplayedMonthController> displayedMonthProvider;
extern const state::NotifierProvider<SelectedDateController> selectedDateProvider;
// The selected day, else today.
extern const state::Provider<IsoDay> effectiveSelectedDateProvider;

}  // namespace orvanta
