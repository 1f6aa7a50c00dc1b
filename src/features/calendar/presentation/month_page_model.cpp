/*
 * Supplies the cells of one month page as a flat list model, one row per cell, blanks included.
 * The pager sets serial, dark and palette; bind() subscribes to the providers a cell depends on,
 * and either kind of change leads to rebuild(). That method gathers the inputs, lets
 * MonthPage::build work out the cells, and swaps them into page_, from which data() answers role
 * by role. Nothing is built until the component is complete and a scope is bound.
 */
#include "features/calendar/presentation/month_page_model.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {
namespace {

// fromRgba keeps the alpha byte, which constructing a QColor directly from the same integer would
// ignore.
QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

}  // namespace

MonthPageModel::MonthPageModel(QObject* parent) : QAbstractListModel(parent) {}
MonthPageModel::~MonthPageModel() = default;

void MonthPageModel::componentComplete() {
  // rebuild() does nothing before this is set, so the initial property values coming from QML do
  // not each cost a build.
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("calendar.not_attached: a month page has no provider scope");
  }
}

void MonthPageModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
    subscriptions_.push_back(scope.listen(effectiveSelectedDateProvider, again));
    subscriptions_.push_back(scope.listen(displayedOccasionsProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(workShiftControllerProvider, again));
    subscriptions_.push_back(scope.listen(remindersControllerProvider, again));
    subscriptions_.push_back(scope.listen(displayedMonthProvider, [this](const auto* before, const auto& now) {
      // Only the calendar system matters to a page; the shown month does not.
      if (!before || before->system != now.system) rebuild();
    }));
    // Set after the subscriptions, so a first bind builds once, here. complete_ is set as well,
    // which lets bind() be called directly on a model that QML did not create.
    scope_ = &scope;
    complete_ = true;
    rebuild();
  } catch (const std::exception& e) {
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "calendar.month_page_unavailable:" << e.what();
  }
}

void MonthPageModel::setSerial(int serial) {
  if (serial == serial_) return;
  serial_ = serial;
  emit serialChanged();
  // serialChanged() has already gone out while the old cells were still in place; code that needs
  // the new ones should wait for rebuilt().
  rebuild();
}

void MonthPageModel::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit darkChanged();
  rebuild();
}

QString MonthPageModel::palette() const {
  const std::string_view key = paletteKey(palette_);
  // The length is passed because a string_view need not end in a null character.
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

void MonthPageModel::setPalette(const QString& palette) {
  const AppPaletteId id = tryParsePaletteId(palette.toStdString()).value_or(kDefaultPaletteId);
  // Ids are compared, not texts, so going from one unknown name to another changes nothing: both
  // mean the default palette.
  if (id == palette_) return;
  palette_ = id;
  emit paletteChanged();
  rebuild();
}

// Works the cells out into a local vector and touches page_ only at the end, so an exception on
// the way cannot leave the model half updated. A serial out of bounds or an exception yields no
// cells, which empties the page.
void MonthPageModel::rebuild() {
  if (!scope_ || !complete_) return;
  std::vector<DayCellFacts> cells;
  try {
    state::ProviderContainer& scope = *scope_;
    const DisplayedMonth shown = scope.read(displayedMonthProvider);
    const MonthBounds& bounds = scope.read(displayedMonthProvider.notifier()).bounds();
    // The calendar system comes from the displayed month, but year and month come from this page's
    // own serial: 24311 / 12 = 2025 with remainder 11, so month 12 of 2025.
    const DisplayedMonth page{shown.system, serial_ / 12, serial_ % 12 + 1};
    // The sign is tested first because division truncates toward zero: the initial serial −1 would
    // give year 0 and month 0.
    if (serial_ >= 0 && bounds.contains(page)) {
      const AppSettings settings = scope.read(settingsControllerProvider);
      const CalendarConverter converter = scope.read(calendarConverterProvider);
      MonthPageInputs in;
      // `in` holds plain pointers to the converter, the shifts and the events, so the locals
      // behind them must live until MonthPage::build returns.
      in.converter = &converter;
      in.system = page.system;
      in.firstWeekday = monthFirstWeekday(settings.language(), page.system);
      in.year = page.year;
      in.month = page.month;
      in.language = settings.language();
      in.brightness = dark_ ? Brightness::dark : Brightness::light;
      in.palette = palette_;
      if (settings.showOtherCalendars()) in.otherSystems = otherCalendarSystems(page.system);
      in.today = scope.read(todayProvider);
      const auto workShifts = scope.read(workShiftControllerProvider);
      in.workShifts = workShifts.get();
      in.selected = scope.read(effectiveSelectedDateProvider);
      const MonthGrid grid = MonthGrid::build(converter, page.system, in.firstWeekday, page.month, page.year);
      const std::vector<MonthCell> days = grid.days();
      const ReminderList events = scope.read(remindersControllerProvider);
      // The occasions are looked up for the span from the first to the last day of the month,
      // which needs at least one day to exist.
      if (!days.empty()) {
        in.occasions = scope.read(displayedOccasionsProvider)(days.front().day, days.back().day);
        in.events = &events.items();
      }
      cells = MonthPage::build(in).cells;
      // Counts finished builds only; an out-of-range serial or an exception leaves it unchanged.
      ++builds_;
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "calendar.month_page_failed:" << e.what();
    cells.clear();
  }
  // Only the counts are compared, so a new serial whose month also fills 35 cells takes this
  // branch too. That works because dataChanged() without a role list announces every role of every
  // row. The empty check keeps the last index from being row −1.
  if (!cells.empty() && cells.size() == page_.size()) {
    // The same days in new colours (a new selection, today, occasions):
    // the cells stay, so their transitions run and nothing holding one of
    // them (an open menu's anchor) loses it.
    page_ = std::move(cells);
    emit dataChanged(index(0), index(rowCount() - 1));
  } else {
    // Views must hear of the reset before page_ changes, because the row count may differ
    // afterwards.
    beginResetModel();
    page_ = std::move(cells);
    endResetModel();
  }
  // Emitted on every path that gets this far, an emptied page included, because the rows property
  // depends on page_.
  emit rebuilt();
}

int MonthPageModel::rowCount(const QModelIndex& parent) const {
  // A list has no children, so any valid parent has zero rows.
  return parent.isValid() ? 0 : static_cast<int>(page_.size());
}

QVariant MonthPageModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const DayCellFacts& c = page_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case BlankRole: return c.blank;
    // A blank cell belongs to no day of the month and gives an empty key.
    case DayKeyRole: return c.blank ? QString() : QString::fromStdString(IsoDates::format(c.day));
    case DayTextRole: return QString::fromStdString(c.dayText);
    case OtherDaysRole: {
      QStringList out;
      for (const std::string& d : c.otherDays) out.push_back(QString::fromStdString(d));
      return out;
    }
    case TodayRole: return c.today;
    case SelectedRole: return c.selected;
    case HolidayRole: return c.holiday;
    case BoldRole: return c.bold;
    // The kinds go to QML as plain integers, so the order of the enum values is part of what
    // delegates rely on.
    case BackgroundRole: return static_cast<int>(c.background);
    case NumberColorRole: return static_cast<int>(c.numberColor);
    case OccasionDotRole: return static_cast<int>(c.occasionDot);
    case OccasionDotColorRole: return argb(c.occasionDotArgb);
    case EventDotRole: return c.eventDot;
    case EventsRole: {
      QVariantList out;
      for (const DayEvent& e : c.events) {
        out.push_back(QVariantMap{{QStringLiteral("id"), QString::fromStdString(e.id)},
                                  {QStringLiteral("title"), QString::fromStdString(e.title)}});
      }
      return out;
    }
    case HasWashRole: return c.wash.has_value();
    // Only the first and last stops are exposed. Without a wash the colour is transparent, so the
    // role always holds a valid QColor.
    case WashFirstRole: return c.wash ? argb(c.wash->stops.front().argb) : QColor(Qt::transparent);
    case WashSecondRole: return c.wash ? argb(c.wash->stops.back().argb) : QColor(Qt::transparent);
    // Also false when there is no wash, so it says something about direction only together with
    // HasWashRole.
    case WashHorizontalRole: return c.wash && c.wash->axis != GradientAxis::topToBottom;
    case NumberInkRole: return argb(c.numberArgb);
    case OtherInkRole: return argb(c.otherArgb);
    // Key and colours are taken from separate optionals, tone and ribbon, so each is tested on its
    // own.
    case RibbonKeyRole: return c.tone ? QString::fromStdString(c.tone->ribbonKey()) : QString();
    case RibbonFirstRole: return c.ribbon ? argb(c.ribbon->stops.front().argb) : QColor(Qt::transparent);
    case RibbonSecondRole: return c.ribbon ? argb(c.ribbon->stops.back().argb) : QColor(Qt::transparent);
    case RibbonHorizontalRole: return c.ribbon && c.ribbon->axis != GradientAxis::topToBottom;
    case RibbonAtBottomRole: return c.ribbonAtBottom;
    case AccessibleLabelRole: return QString::fromStdString(c.accessibleLabel);
    case ShiftInitialRole: return QString::fromStdString(c.shiftInitial);
    case ShiftMarkRole: {
      if (!c.shift) return QString();
      // The names are spelled out here, so a new mark role needs its own case; until then it falls
      // through to the empty string below.
      switch (workShiftInitialRole(*c.shift)) {
        case WorkShiftMarkRole::primary: return QStringLiteral("primary");
        case WorkShiftMarkRole::tertiary: return QStringLiteral("tertiary");
        case WorkShiftMarkRole::secondary: return QStringLiteral("secondary");
        case WorkShiftMarkRole::onSurfaceVariant: return QStringLiteral("onSurfaceVariant");
      }
      return QString();
    }
    default: return {};
  }
}

QHash<int, QByteArray> MonthPageModel::roleNames() const {
  // Delegates bind to these names, and some differ from the enum ("isToday", "isSelected"). A new
  // role needs an entry here as well as a case in data().
  return {
      {BlankRole, "blank"},
      {DayKeyRole, "dayKey"},
      {DayTextRole, "dayText"},
      {OtherDaysRole, "otherDays"},
      {TodayRole, "isToday"},
      {SelectedRole, "isSelected"},
      {HolidayRole, "holiday"},
      {BoldRole, "bold"},
      {BackgroundRole, "background"},
      {NumberColorRole, "numberColor"},
      {OccasionDotRole, "occasionDot"},
      {OccasionDotColorRole, "occasionDotColor"},
      {EventDotRole, "eventDot"},
      {EventsRole, "events"},
      {HasWashRole, "hasWash"},
      {WashFirstRole, "washFirst"},
      {WashSecondRole, "washSecond"},
      {WashHorizontalRole, "washHorizontal"},
      {NumberInkRole, "numberInk"},
      {OtherInkRole, "otherInk"},
      {RibbonKeyRole, "ribbonKey"},
      {RibbonFirstRole, "ribbonFirst"},
      {RibbonSecondRole, "ribbonSecond"},
      {RibbonHorizontalRole, "ribbonHorizontal"},
      {RibbonAtBottomRole, "ribbonAtBottom"},
      {AccessibleLabelRole, "accessibleLabel"},
      {ShiftInitialRole, "shiftInitial"},
      {ShiftMarkRole, "shiftMark"},
  };
}

}  // namespace orvanta
