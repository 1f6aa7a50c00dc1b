/*
 * Keeps a snapshot of everything the month card's header and pager display, worked out from the
 * displayed month, converter, today and settings providers. bind() subscribes to those four, and a
 * change in one of them reruns rebuild(), which refills the fields and emits changed(). The user's
 * actions do not touch the snapshot: they call the displayed-month or selected-date controller,
 * and a new month comes back through the subscription. Pages are addressed by a month serial
 * counted from the first month in the controller's bounds.
 */
#include "features/calendar/presentation/month_card_model.h"

#include <algorithm>

#include <QtCore/qdebug.h>

#include "core/app/router/app_routes.h"
#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// How many years the year wheel reaches on each side of the displayed year, before the limits in
// rebuild() narrow it.
constexpr int kYearWheelSpan = 200;

int maxYearOf(CalendarSystem system) {
  switch (system) {
    case CalendarSystem::persian: return 3177;
    case CalendarSystem::hijri: return 9664;
    case CalendarSystem::gregorian: break;
  }
  return 9999;
}

}  // namespace

MonthCardModel::MonthCardModel(QObject* parent) : QObject(parent) {}
MonthCardModel::~MonthCardModel() = default;

void MonthCardModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("calendar.not_attached: the month card has no provider scope");
  }
}

void MonthCardModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    // The callback ignores the values it is given and rereads every provider, so it does not
    // matter which one changed.
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(displayedMonthProvider, again));
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    // rebuild() returns early while scope_ is null, so on a first bind nothing is built before all
    // four subscriptions exist.
    scope_ = &scope;
    rebuild();
  } catch (const std::exception& e) {
    // Without subscriptions no further rebuild is triggered, and a null scope_ turns the user's
    // actions into no-ops.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "calendar.month_card_unavailable:" << e.what();
  }
}

void MonthCardModel::rebuild() {
  if (!scope_) return;
  state::ProviderContainer& scope = *scope_;
  const AppSettings settings = scope.read(settingsControllerProvider);
  const DisplayedMonth shown = scope.read(displayedMonthProvider);
  DisplayedMonthController& controller = scope.read(displayedMonthProvider.notifier());
  const CalendarConverter converter = scope.read(calendarConverterProvider);
  const IsoDay today = scope.read(todayProvider);
  const CalendarDateFormatter formatter(settings.language());
  const MonthBounds& bounds = controller.bounds();

  firstSerial_ = static_cast<int>(bounds.first.serial());
  // Both end months have a page, hence the + 1: serials 100 to 111 make 12 pages, and serial 103
  // is page 3.
  pageCount_ = static_cast<int>(bounds.last.serial() - bounds.first.serial() + 1);
  currentIndex_ = static_cast<int>(shown.serial() - bounds.first.serial());
  year_ = shown.year;
  month_ = shown.month;
  title_ = q(formatter.monthNameOf(shown.system, shown.month));
  titleAccessible_ = q(formatter.monthYear(shown.system, shown.year, shown.month));
  yearText_ = q(CalendarDigits::format(shown.system, shown.year));
  canGoNext_ = controller.canGoNext();
  canGoPrevious_ = controller.canGoPrevious();
  dayNumberScale_ = settings.dayNumberScale();
  showOtherCalendars_ = settings.showOtherCalendars();

  const MonthGrid grid =
      MonthGrid::build(converter, shown.system, monthFirstWeekday(settings.language(), shown.system), shown.month,
                       shown.year);
  // Seven cells make a week: 35 cells give 5 rows, 42 give 6.
  rows_ = static_cast<int>(grid.cells().size() / 7);
  estimated_ = grid.lengthEstimated();
  weekdays_.clear();
  const auto order = grid.weekdayOrder();
  for (int i = 0; i < 7; ++i) {
    weekdays_.push_back(q(formatter.weekdayShort(order[static_cast<std::size_t>(i)])));
    // Weekday number 5 is Friday; when it comes last in the order, the column is 6.
    if (order[static_cast<std::size_t>(i)] == 5) fridayColumn_ = i;
  }
  otherRanges_.clear();
  const std::vector<MonthCell> days = grid.days();
  // front() and back() below need at least one day, so a month without days gets no ranges.
  if (settings.showOtherCalendars() && !days.empty()) {
    for (const CalendarSystem other : otherCalendarSystems(shown.system)) {
      otherRanges_.push_back(q(formatter.monthRange(days.front().in(other).date, days.back().in(other).date)));
    }
  }
  // Today is converted to the displayed calendar first, since year and month numbers compare only
  // within one system.
  const CalendarDate todayShown = converter.fromIsoDate(today, shown.system).date;
  showGoToToday_ = !(todayShown.year() == shown.year && todayShown.month() == shown.month);
  monthNames_.clear();
  for (int m = 1; m <= 12; ++m) monthNames_.push_back(q(formatter.monthNameOf(shown.system, m)));
  yearMin_ = std::clamp(shown.year - kYearWheelSpan, 1, 9999);
  yearMax_ = std::clamp(shown.year + kYearWheelSpan, 1, maxYearOf(shown.system));
  // The wheel offers only years whose displayed month can be shown.
  yearMin_ = std::max(yearMin_, bounds.first.year + (shown.month < bounds.first.month ? 1 : 0));
  // The upper edge mirrors the lower one: if the bounds end in month 9 of 1500, showing month 11
  // stops the wheel at 1499, while showing month 9 still offers 1500.
  yearMax_ = std::min(yearMax_, bounds.last.year - (shown.month > bounds.last.month ? 1 : 0));
  // One signal serves all properties and comes after the last field is set, so bindings never read
  // a mix of two months.
  emit changed();
}

void MonthCardModel::previous() {
  if (scope_) scope_->read(displayedMonthProvider.notifier()).previous();
}

void MonthCardModel::next() {
  if (scope_) scope_->read(displayedMonthProvider.notifier()).next();
}

void MonthCardModel::goToToday() {
  if (scope_) scope_->read(displayedMonthProvider.notifier()).goToToday();
}

void MonthCardModel::settle(int index) {
  // An index outside the pager is dropped before it becomes a serial, and settling on the current
  // page changes nothing.
  if (!scope_ || index < 0 || index >= pageCount_ || index == currentIndex_) return;
  const int serial = firstSerial_ + index;
  // Reverses year × 12 + month − 1: serial 16844 gives 16844 / 12 = 1403 and remainder 8, so month
  // 9 of 1403.
  scope_->read(displayedMonthProvider.notifier()).show(serial % 12 + 1, serial / 12);
}

void MonthCardModel::showMonth(int month) {
  if (scope_) scope_->read(displayedMonthProvider.notifier()).show(month, year_);
}

void MonthCardModel::showYear(int year) {
  // std::clamp needs yearMin_ to be no greater than yearMax_. That holds while the shown month
  // lies within the bounds, because both limits then enclose its year.
  if (scope_) scope_->read(displayedMonthProvider.notifier()).show(month_, std::clamp(year, yearMin_, yearMax_));
}

QString MonthCardModel::yearLabel(int year) const {
  if (!scope_) return QString::number(year);
  return q(CalendarDigits::format(scope_->read(displayedMonthProvider).system, year));
}

void MonthCardModel::selectDay(const QString& dayKey) {
  if (!scope_) return;
  if (const auto day = IsoDates::tryParse(dayKey.toStdString())) scope_->read(selectedDateProvider.notifier()).select(*day);
}

QString MonthCardModel::dayMenuRoute(const QString& value, const QString& dayKey) const {
  static const QString kEdit = QStringLiteral("edit:");
  if (!IsoDates::tryParse(dayKey.toStdString())) return {};
  if (value == QLatin1String("new")) return AppRoutes::reminderNew(dayKey);
  // The size check rejects a bare "edit:" without an id; "edit:42" passes "42" on.
  if (value.startsWith(kEdit) && value.size() > kEdit.size()) return AppRoutes::reminderEdit(value.mid(kEdit.size()), dayKey);
  return {};
}

}  // namespace orvanta
