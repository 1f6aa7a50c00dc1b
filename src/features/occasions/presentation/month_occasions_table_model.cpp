/*
 * Holds the day rows of one month for a list view and works them out again when an input changes.
 * Property setters and provider listeners lead to rebuild, which reads the providers, fills local
 * vectors with the rows and one entry list per row, and swaps both in under a model reset; data
 * then serves from those two vectors. Nothing is built until both completion and a scope are in
 * place, so inputs may be set in any order before that. Taps go the other way, from selectDay into
 * the main calendar's providers.
 */
#include "features/occasions/presentation/month_occasions_table_model.h"

#include <QColor>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/design_system/app_theme.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/presentation/occasion_view_values.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// Turns a gradient into the list of maps the roles promise; no gradient gives an empty list, which
// the view can test by its length.
QVariantList stopsOf(const std::optional<LinearGradient>& gradient) {
  QVariantList out;
  if (!gradient) return out;
  for (const GradientStop& stop : gradient->stops) {
    // fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor would drop:
    // 0x80FF0000 stays a half-transparent red with alpha 128.
    out.push_back(QVariantMap{{"position", stop.position}, {"color", QColor::fromRgba(stop.argb)}});
  }
  return out;
}

}  // namespace

MonthOccasionsTableModel::MonthOccasionsTableModel(QObject* parent) : QAbstractListModel(parent) {}
MonthOccasionsTableModel::~MonthOccasionsTableModel() = default;

void MonthOccasionsTableModel::componentComplete() {
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("occasions.not_attached: an occasions page has no provider scope");
  }
}

// Subscribes to what the rows depend on and builds them once. If a listen throws, the partial set
// of subscriptions is dropped and the scope cleared, so the model is either fully bound or not
// bound at all.
void MonthOccasionsTableModel::bind(state::ProviderContainer& scope) {
  // Starting from an empty list keeps a second bind from adding a second set of listeners beside
  // the first.
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
    subscriptions_.push_back(scope.listen(selectedDateProvider, again));
    subscriptions_.push_back(scope.listen(displayedOccasionsProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    // Followed occasions matter only to the filter `followed`, personal
    // events only while they are shown.
    subscriptions_.push_back(scope.listen(occasionPreferencesProvider, [this](const auto*, const auto&) {
      if (static_cast<OccasionFilter>(filter_) == OccasionFilter::followed) rebuild();
    }));
    subscriptions_.push_back(scope.listen(remindersControllerProvider, [this](const auto*, const auto&) {
      if (showPersonal_) rebuild();
    }));
    // The scope is stored only after each listen has succeeded; on a first bind, a listener that
    // ran earlier would find no scope and rebuild would return at once.
    scope_ = &scope;
    complete_ = true;
    rebuild();
  } catch (const std::exception& e) {
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "occasions.page_unavailable:" << e.what();
  }
}

void MonthOccasionsTableModel::setSerial(int serial) {
  if (serial == serial_) return;
  serial_ = serial;
  emit inputsChanged();
  rebuild();
}

void MonthOccasionsTableModel::setSystem(int system) {
  // Values outside 0 to 2 are ignored, which keeps the cast below within the calendar systems.
  if (system < 0 || system > 2 || system == static_cast<int>(system_)) return;
  system_ = static_cast<CalendarSystem>(system);
  emit inputsChanged();
  rebuild();
}

void MonthOccasionsTableModel::setFilter(int filter) {
  // The upper bound is the size of kOccasionFilters, so a filter added there is accepted here
  // without a change.
  if (filter < 0 || filter >= static_cast<int>(kOccasionFilters.size()) || filter == filter_) return;
  filter_ = filter;
  emit inputsChanged();
  rebuild();
}

void MonthOccasionsTableModel::setShowPersonal(bool value) {
  if (value == showPersonal_) return;
  showPersonal_ = value;
  emit inputsChanged();
  rebuild();
}

void MonthOccasionsTableModel::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit inputsChanged();
  rebuild();
}

// Works on local vectors until the end, so the rows on view stay intact while providers are read
// and a failure leaves an empty page rather than half a month.
void MonthOccasionsTableModel::rebuild() {
  // Setters call this while QML is still assigning properties; their values are kept and used by
  // the first build after bind.
  if (!scope_ || !complete_) return;
  std::vector<OccasionDayRow> rows;
  std::vector<QVariantList> entries;
  try {
    state::ProviderContainer& scope = *scope_;
    // A serial counts months from year 0, with January-style month numbers starting at 1: 16842
    // gives year 16842 / 12 = 1403 and month 16842 % 12 + 1 = 7.
    const DisplayedMonth month{system_, serial_ / 12, serial_ % 12 + 1};
    const CalendarConverter converter = scope.read(calendarConverterProvider);
    // The initial serial of -1 would give month 0, so the sign is tested before the bounds. A
    // month outside the bounds skips the build and ends as an empty list.
    if (serial_ >= 0 && MonthBounds::of(converter, system_).contains(month)) {
      const AppSettings settings = scope.read(settingsControllerProvider);
      const Brightness brightness = dark_ ? Brightness::dark : Brightness::light;
      const ColorScheme& scheme = materialColorScheme(settings.palette(), brightness);
      MonthOccasionsInputs in;
      // The inputs hold pointers to the converter and the scheme, so both must stay alive until
      // build has returned.
      in.converter = &converter;
      in.month = month;
      in.filter = static_cast<OccasionFilter>(filter_);
      in.language = settings.language();
      in.brightness = brightness;
      in.scheme = &scheme;
      in.showOtherCalendars = settings.showOtherCalendars();
      in.today = scope.read(todayProvider);
      in.selected = scope.read(selectedDateProvider);
      const auto [first, last] = MonthOccasionsRows::span(converter, month);
      in.occasions = scope.read(displayedOccasionsProvider)(first, last);
      // Preferences are read for this filter alone, matching the listener in bind that rebuilds on
      // a preference change only under the same filter. A change to one condition needs the other
      // changed too.
      if (in.filter == OccasionFilter::followed) in.preferences = scope.read(occasionPreferencesProvider);
      if (showPersonal_) {
        in.personalEvents = MonthOccasionsRows::personalEventsByDate(scope.read(remindersControllerProvider).items(),
                                                                     converter, first, last);
      }
      rows = MonthOccasionsRows::build(in);
      const AppLocalizations texts(settings.language());
      // One list is pushed for each row, in row order, so that entries_[i] belongs to rows_[i];
      // data relies on the two vectors having equal length.
      for (const OccasionDayRow& row : rows) {
        QVariantList list;
        for (const OccasionTableEntry& entry : row.entries) {
          list.push_back(occasionEntryMap(entry, row.day, brightness, scheme.onSurface(), texts));
        }
        entries.push_back(std::move(list));
      }
      // Counts finished builds only: a month out of bounds or an exception leaves it unchanged.
      ++builds_;
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "occasions.page_failed:" << e.what();
    rows.clear();
    entries.clear();
  }
  // The reset brackets both moves, so a view never reads new rows with old entries. It runs for an
  // empty outcome as well, which clears a page that failed.
  beginResetModel();
  rows_ = std::move(rows);
  entries_ = std::move(entries);
  endResetModel();
  emit rebuilt();
}

void MonthOccasionsTableModel::selectDay(int row) {
  if (!scope_ || row < 0 || row >= rowCount()) return;
  // The day is copied out before the providers are written, because changing the selected date can
  // run rebuild and replace rows_.
  const IsoDay day = rows_[static_cast<std::size_t>(row)].day;
  // The same split of the serial as in rebuild, but passed month first and year second.
  scope_->read(displayedMonthProvider.notifier()).show(serial_ % 12 + 1, serial_ / 12);
  scope_->read(selectedDateProvider.notifier()).select(day);
}

int MonthOccasionsTableModel::rowCount(const QModelIndex& parent) const {
  // A flat list: rows have no children, so a valid parent has a count of 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MonthOccasionsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const auto i = static_cast<std::size_t>(index.row());
  const OccasionDayRow& r = rows_[i];
  switch (role) {
    case DayKeyRole: return q(IsoDates::format(r.day));
    case DayNumberRole: return q(r.dayNumber);
    case WeekdayRole: return q(r.weekday);
    case OtherCalendarsRole: return q(r.otherCalendars);
    case TodayRole: return r.today;
    case SelectedRole: return r.selected;
    case HolidayRole: return r.holiday;
    case WashStopsRole: return stopsOf(r.wash);
    // A missing wash gives false, and an axis other than topToBottom counts as horizontal. The
    // ribbon below follows the same rule.
    case WashHorizontalRole: return r.wash && r.wash->axis != GradientAxis::topToBottom;
    case RibbonStopsRole: return stopsOf(r.ribbon);
    case RibbonHorizontalRole: return r.ribbon && r.ribbon->axis != GradientAxis::topToBottom;
    case EntriesRole: return entries_[i];
    case AccessibleLabelRole: return q(r.accessibleLabel);
    default: return {};
  }
}

QHash<int, QByteArray> MonthOccasionsTableModel::roleNames() const {
  return {
      {DayKeyRole, "dayKey"},
      {DayNumberRole, "dayNumber"},
      {WeekdayRole, "weekday"},
      {OtherCalendarsRole, "otherCalendars"},
      {TodayRole, "isToday"},
      {SelectedRole, "isSelected"},
      {HolidayRole, "holiday"},
      {WashStopsRole, "washStops"},
      {WashHorizontalRole, "washHorizontal"},
      {RibbonStopsRole, "ribbonStops"},
      {RibbonHorizontalRole, "ribbonHorizontal"},
      {EntriesRole, "entries"},
      {AccessibleLabelRole, "accessibleLabel"},
  };
}

}  // namespace orvanta
