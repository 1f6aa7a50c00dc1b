/*
 * Feeds the work-shift table with two objects: one holds the page range, the current page with its
 * title and the summary of the cycle, the other the rows of a single month. Each binds to a
 * provider scope when its component is complete, then listens to providers and recomputes when
 * they change. Pages are absolute month numbers inside both; only settle takes an index counted
 * from the first page of the range. The rows and the copied text themselves come from
 * WorkShiftSchedule.
 */
#include "features/work_shift/presentation/work_shift_schedule_model.h"

#include <algorithm>

#include <QDebug>
#include <QRectF>
#include <QVariantMap>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/qml/qt_text.h"
#include "core/share/share_service.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/calendar/domain/month_bounds.h"
#include "features/settings/application/settings_controller.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "features/work_shift/presentation/work_shift_display.h"
#include "features/work_shift/presentation/work_shift_schedule.h"

namespace orvanta {

namespace {

// March 2024 gives 2024 × 12 + 3 - 13 = 24278; dividing by 12 leaves 2023 and 2, and adding 1 to
// each gives back year 2024 and month 3.
int pageOf(const DisplayedMonth& month) { return WorkShiftSchedule::pageFor(month.year, month.month); }

// The month's inputs; the caller keeps the converter and settings alive.
WorkShiftMonthInputs inputsFor(state::ProviderContainer& scope, const CalendarConverter& converter,
                               const WorkShiftSettings& settings, CalendarSystem system, int page) {
  WorkShiftMonthInputs in;
  in.converter = &converter;
  in.system = system;
  in.year = WorkShiftSchedule::yearAt(page);
  in.month = WorkShiftSchedule::monthAt(page);
  in.language = scope.read(settingsControllerProvider).language();
  in.settings = &settings;
  in.today = scope.read(todayProvider);
  // The occasions stay empty here: the month model fills them in itself, and the copied text names
  // no holidays.
  return in;
}

}  // namespace

WorkShiftScheduleModel::WorkShiftScheduleModel(QObject* parent) : QObject(parent) {}
WorkShiftScheduleModel::~WorkShiftScheduleModel() = default;

void WorkShiftScheduleModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("work_shift.not_attached: the work-shift table has no provider scope");
  }
}

// May be called again, as the old subscriptions are dropped first. The scope pointer is set before
// seed and refreshSettings because both read through it, and the listeners come last, once the
// first state is complete.
void WorkShiftScheduleModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  scope_ = &scope;
  try {
    seed();
    refreshSettings();
  } catch (const std::exception& e) {
    // A scope without the store (tests of other screens): no pages.
    scope_ = nullptr;
    // A last page below the first marks an empty range.
    firstPage_ = 0;
    lastPage_ = -1;
    emit systemChanged();
    qWarning().noquote() << "work_shift.unavailable:" << e.what();
    return;
  }
  subscriptions_.push_back(scope.listen(settingsControllerProvider, [this](const auto*, const AppSettings& now) {
    // Page numbers belong to one calendar: March 2024 is page 24278, but the first month of 1403
    // in the solar hijri calendar, which begins that March, is 16824. A new calendar therefore
    // starts again at today's month, while other changes, such as the language, keep the page and
    // renew its title.
    if (static_cast<int>(now.primaryCalendar()) != system_) {
      seed();
    } else {
      refreshTitle();
    }
    refreshSettings();
  }));
  subscriptions_.push_back(scope.listen(calendarConverterProvider, [this](const auto*, const auto&) {
    // Other hijri offsets can move the ends of the range.
    const auto bounds = MonthBounds::of(scope_->read(calendarConverterProvider), static_cast<CalendarSystem>(system_));
    firstPage_ = pageOf(bounds.first);
    lastPage_ = pageOf(bounds.last);
    // The page being viewed is kept unless it now lies outside the range, where it moves to the
    // nearest end.
    currentPage_ = std::clamp(currentPage_, firstPage_, lastPage_);
    // The page range is announced by this signal too, even when the calendar itself is the same.
    emit systemChanged();
    refreshTitle();
  }));
  subscriptions_.push_back(
      scope.listen(workShiftControllerProvider, [this](const auto*, const auto&) { refreshSettings(); }));
}

void WorkShiftScheduleModel::seed() {
  state::ProviderContainer& scope = *scope_;
  const auto system = scope.read(settingsControllerProvider).primaryCalendar();
  const CalendarConverter converter = scope.read(calendarConverterProvider);
  const auto bounds = MonthBounds::of(converter, system);
  // Today only picks the opening page. This class does not listen to todayProvider, so a new day
  // does not turn the page under the user.
  const CalendarDate today = converter.fromIsoDate(scope.read(todayProvider), system).date;
  system_ = static_cast<int>(system);
  firstPage_ = pageOf(bounds.first);
  lastPage_ = pageOf(bounds.last);
  currentPage_ = std::clamp(WorkShiftSchedule::pageFor(today.year(), today.month()), firstPage_, lastPage_);
  emit systemChanged();
  refreshTitle();
}

// Reads system_ and currentPage_, so callers set both before calling. Its signal covers the page
// and the title together.
void WorkShiftScheduleModel::refreshTitle() {
  const CalendarDateFormatter formatter(scope_->read(settingsControllerProvider).language());
  title_ = q(formatter.monthYear(static_cast<CalendarSystem>(system_), WorkShiftSchedule::yearAt(currentPage_),
                                 WorkShiftSchedule::monthAt(currentPage_)));
  emit pageChanged();
}

// Needs both the rota and the language, because the chip labels and the pattern text are stored
// already translated. That is why a change of either provider leads here.
void WorkShiftScheduleModel::refreshSettings() {
  const auto settings = scope_->read(workShiftControllerProvider);
  const AppLanguage language = scope_->read(settingsControllerProvider).language();
  configured_ = settings->isConfigured();
  hasPattern_ = !settings->activePattern().empty();
  // The runs are appended below, so without this each refresh would add the chips again.
  summary_.clear();
  for (const auto& run : WorkShiftPresets::runsOf(settings->activePattern())) {
    summary_.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(run.kind)},
                                {QStringLiteral("count"), run.count},
                                {QStringLiteral("label"), q(workShiftChipLabel(language, run.kind, run.count))}});
  }
  patternText_ = q(workShiftPatternText(language, settings->activePattern()));
  emit settingsChanged();
}

void WorkShiftScheduleModel::settle(int index) {
  // The index counts from the start of the range: with firstPage_ at 12, index 3 means page 15.
  // Settling on the current page again sends no signal.
  if (!scope_ || index < 0 || index >= pageCount() || firstPage_ + index == currentPage_) return;
  currentPage_ = firstPage_ + index;
  refreshTitle();
}

// With a scope, copied is emitted exactly once: an exception while building or sharing is logged
// and reported as false. The month copied is the settled page.
void WorkShiftScheduleModel::copy() {
  if (!scope_) return;
  bool ok = false;
  try {
    const auto settings = scope_->read(workShiftControllerProvider);
    const CalendarConverter converter = scope_->read(calendarConverterProvider);
    auto in = inputsFor(*scope_, converter, *settings, static_cast<CalendarSystem>(system_), currentPage_);
    ok = scope_->read(shareServiceProvider)->shareText(q(WorkShiftSchedule::shareText(in)), QRectF());
  } catch (const std::exception& e) {
    qWarning().noquote() << "work_shift.copy_failed:" << e.what();
  }
  emit copied(ok);
}

WorkShiftMonthModel::WorkShiftMonthModel(QObject* parent) : QAbstractListModel(parent) {}
WorkShiftMonthModel::~WorkShiftMonthModel() = default;

void WorkShiftMonthModel::componentComplete() {
  // Until this is set, rebuild returns at once, so properties assigned while the object is being
  // created do not each build a month.
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("work_shift.not_attached: a work-shift month has no provider scope");
  }
}

void WorkShiftMonthModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    // One handler serves all five providers, since each can alter a row: the dates, the shifts,
    // the holidays, the language or the today mark.
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(workShiftControllerProvider, again));
    subscriptions_.push_back(scope.listen(displayedOccasionsProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
  } catch (const std::exception& e) {
    // Drops the listeners added before the failure, so the model is not left following only some
    // of the providers.
    subscriptions_.clear();
    qWarning().noquote() << "work_shift.unavailable:" << e.what();
    return;
  }
  scope_ = &scope;
  // Lets a direct call of bind build the rows without componentComplete.
  complete_ = true;
  rebuild();
}

void WorkShiftMonthModel::setPage(int page) {
  // Equal values stop here because a rebuild resets the whole list.
  if (page == page_) return;
  page_ = page;
  // Sent before the rebuild, so its handlers still see the old rows; rebuilt tells when the new
  // ones are in place.
  emit pageChanged();
  rebuild();
}

void WorkShiftMonthModel::setSystem(int system) {
  if (system == system_) return;
  system_ = system;
  emit systemChanged();
  rebuild();
}

void WorkShiftMonthModel::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit darkChanged();
  // The colours are stored in the rows, so a change of theme has to make them again.
  rebuild();
}

// Collects the new rows aside and swaps them in within one model reset. A page outside the range
// or an exception gives an empty list, not the rows of the previous month.
void WorkShiftMonthModel::rebuild() {
  if (!scope_ || !complete_) return;
  std::vector<Row> rows;
  try {
    state::ProviderContainer& scope = *scope_;
    const auto system = static_cast<CalendarSystem>(system_);
    const CalendarConverter converter = scope.read(calendarConverterProvider);
    const auto bounds = MonthBounds::of(converter, system);
    // A month some calendar cannot convert is never built.
    if (page_ >= pageOf(bounds.first) && page_ <= pageOf(bounds.last)) {
      const auto settings = scope.read(workShiftControllerProvider);
      auto in = inputsFor(scope, converter, *settings, system, page_);
      const int length = converter.monthLength(system, in.year, in.month).days;
      const IsoDay first = converter.toIsoDate(CalendarDate(system, in.year, in.month, 1)).date;
      // The range includes its last day: a month of 31 days adds 30 to the first.
      in.occasions = scope.read(displayedOccasionsProvider)(first, IsoDates::addDays(first, length - 1));
      for (const auto& facts : WorkShiftSchedule::month(in)) {
        Row row;
        row.dayKey = q(IsoDates::format(facts.day));
        row.rowKey = q(facts.key);
        row.dayText = q(facts.dayText);
        row.title = q(facts.title);
        row.subtitle = q(facts.subtitle);
        row.holiday = facts.holiday;
        row.today = facts.today;
        // A day without a shift keeps the Row defaults for kind, label and colours.
        if (facts.kind) {
          row.kind = static_cast<int>(*facts.kind);
          row.chipLabel = q(workShiftKindLabel(in.language, *facts.kind));
          const auto colors = workShiftColors(*facts.kind, dark_);
          // fromRgba keeps the alpha byte of the ARGB value, which fromRgb would ignore.
          row.background = QColor::fromRgba(colors.background);
          row.foreground = QColor::fromRgba(colors.foreground);
        }
        rows.push_back(std::move(row));
      }
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "work_shift.month_unavailable:" << e.what();
    // An exception midway can leave some days collected; clearing them avoids showing part of a
    // month.
    rows.clear();
  }
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  emit rebuilt();
}

int WorkShiftMonthModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant WorkShiftMonthModel::data(const QModelIndex& index, int role) const {
  // Turns away indexes of another model or outside the list, since the row is used below without a
  // further check.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case DayKeyRole: return row.dayKey;
    case RowKeyRole: return row.rowKey;
    case DayTextRole: return row.dayText;
    // Gives views that ask for the standard display text the title. The role has no entry in
    // roleNames, so delegates use "title".
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case SubtitleRole: return row.subtitle;
    case KindRole: return row.kind;
    case ChipLabelRole: return row.chipLabel;
    case ShiftBackgroundRole: return row.background;
    case ShiftForegroundRole: return row.foreground;
    case HolidayRole: return row.holiday;
    case TodayRole: return row.today;
    default: return {};
  }
}

QHash<int, QByteArray> WorkShiftMonthModel::roleNames() const {
  return {{DayKeyRole, "dayKey"},
          {RowKeyRole, "rowKey"},
          {DayTextRole, "dayText"},
          {TitleRole, "title"},
          {SubtitleRole, "subtitle"},
          {KindRole, "kind"},
          {ChipLabelRole, "chipLabel"},
          {ShiftBackgroundRole, "shiftBackground"},
          {ShiftForegroundRole, "shiftForeground"},
          {HolidayRole, "holiday"},
          {TodayRole, "today"}};
}

}  // namespace orvanta
