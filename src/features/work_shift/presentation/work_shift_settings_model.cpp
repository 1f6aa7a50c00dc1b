/*
 * Copies the work-shift settings and the primary calendar out of the provider scope into plain
 * members for QML to read, and sends the screen's edits back to the controller. Binding fills the
 * members once and then listens to three providers, each of which triggers a fresh copy. Edits
 * don't touch the members themselves: they go through one guarded helper, and the screen changes
 * when the controller's provider notifies. The date helpers convert on request and turn exceptions
 * into fallback values. All of them rely on the calendar copied last, so the calendar is refreshed
 * before the settings.
 */
#include "features/work_shift/presentation/work_shift_settings_model.h"

#include <algorithm>

#include <QDebug>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/l10n/qml/qt_text.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/domain/month_bounds.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {

namespace {

// Turns a cycle into the list of maps the screen reads, in run order; an unqualified name twin of
// the preset function it calls. The kind leaves as a plain int, the same form setCustomDay takes
// back.
QVariantList runsOf(AppLanguage language, const WorkShiftPattern& pattern) {
  QVariantList runs;
  for (const auto& run : WorkShiftPresets::runsOf(pattern)) {
    runs.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(run.kind)},
                            {QStringLiteral("count"), run.count},
                            {QStringLiteral("label"), q(workShiftChipLabel(language, run.kind, run.count))}});
  }
  return runs;
}

}  // namespace

WorkShiftSettingsModel::WorkShiftSettingsModel(QObject* parent) : QObject(parent) {}
WorkShiftSettingsModel::~WorkShiftSettingsModel() = default;

// Without a scope nothing is bound: the properties keep their initial values, edits do nothing and
// the date helpers return their fallbacks.
void WorkShiftSettingsModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("work_shift.not_attached: the work-shift settings have no provider scope");
  }
}

// Can be called again with another scope, so the old subscriptions go first. The first copy runs
// before any listener is added; if it throws, scope_ returns to null and no listener exists that
// could call a refresh without a scope.
void WorkShiftSettingsModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  scope_ = &scope;
  try {
    refreshCalendar();
    refresh();
  } catch (const std::exception& e) {
    // A scope without the store (tests of other screens): the screen stays
    // empty.
    scope_ = nullptr;
    qWarning().noquote() << "work_shift.unavailable:" << e.what();
    return;
  }
  // A shift change leaves the calendar alone, so only the settings are copied again. The other two
  // listeners refresh both, calendar first, because refresh() writes the start date in system_.
  subscriptions_.push_back(scope.listen(workShiftControllerProvider, [this](const auto*, const auto&) { refresh(); }));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, [this](const auto*, const auto&) {
    refreshCalendar();
    refresh();
  }));
  subscriptions_.push_back(scope.listen(calendarConverterProvider, [this](const auto*, const auto&) {
    refreshCalendar();
    refresh();
  }));
}

// Needs a non-null scope_. The month names depend on the language as well as the calendar, which
// is why any change of the app settings leads here.
void WorkShiftSettingsModel::refreshCalendar() {
  const AppSettings settings = scope_->read(settingsControllerProvider);
  const CalendarSystem system = settings.primaryCalendar();
  const CalendarDateFormatter formatter(settings.language());
  const auto bounds = MonthBounds::of(scope_->read(calendarConverterProvider), system);
  system_ = static_cast<int>(system);
  systemName_ = q(calendarSystemName(system));
  monthNames_.clear();
  for (int m = 1; m <= 12; ++m) monthNames_.append(q(formatter.monthNameOf(system, m)));
  // Only the years of the end months are kept. Whether a month within an end year is usable is
  // answered by inRange().
  yearLowest_ = bounds.first.year;
  yearHighest_ = bounds.last.year;
  emit calendarChanged();
}

// Needs a non-null scope_ and an up-to-date system_. Rebuilds everything, including labels in the
// current language, and emits changed() last so that bindings read one consistent state.
void WorkShiftSettingsModel::refresh() {
  const auto settings = scope_->read(workShiftControllerProvider);
  const AppLanguage language = scope_->read(settingsControllerProvider).language();
  enabled_ = settings->enabled();
  presetId_ = q(settings->presetId());
  // Cleared first, since hasStartDate is derived from this text being non-empty: a removed start
  // date must not leave the old one behind.
  startDateIso_.clear();
  startDateText_.clear();
  if (const auto start = settings->startDate()) {
    startDateIso_ = q(IsoDates::format(*start));
    // Caught here so that one unwritable date doesn't end the whole refresh; during bind() the
    // exception would otherwise drop the scope and leave the screen unbound.
    try {
      const auto date =
          scope_->read(calendarConverterProvider).fromIsoDate(*start, static_cast<CalendarSystem>(system_)).date;
      startDateText_ = q(CalendarDateFormatter(language).dayMonthYear(date));
    } catch (const std::exception&) {
      // A start date the primary calendar cannot write (before its first
      // year): shown as the stored day.
      startDateText_ = startDateIso_;
    }
  }
  presets_.clear();
  for (const auto& preset : WorkShiftPresets::all()) {
    presets_.append(QVariantMap{{QStringLiteral("id"), q(preset.id)},
                                {QStringLiteral("none"), preset.pattern.empty()},
                                {QStringLiteral("runs"), runsOf(language, preset.pattern)},
                                {QStringLiteral("accessibleLabel"), q(workShiftPatternText(language, preset.pattern))}});
  }
  customDays_.clear();
  std::vector<WorkShiftCustomDaysModel::Day> days;
  const auto& custom = settings->customPattern();
  for (std::size_t i = 0; i < custom.size(); ++i) {
    // The index counts from 0 and the name from 1: the entry with index 0 is named as day 1.
    const QString name = q(workShiftDayOrdinal(language, static_cast<int>(i) + 1));
    customDays_.append(QVariantMap{{QStringLiteral("index"), static_cast<int>(i)},
                                   {QStringLiteral("kind"), static_cast<int>(custom[i])},
                                   {QStringLiteral("name"), name}});
    days.push_back({static_cast<int>(custom[i]), name});
  }
  customDayModel_.setDays(std::move(days));
  kindShortLabels_.clear();
  for (WorkShiftKind kind : kWorkShiftKinds) kindShortLabels_.append(q(workShiftKindShortLabel(language, kind)));
  emit changed();
}

bool WorkShiftSettingsModel::canAddDay() const {
  return customDays_.size() < qsizetype(WorkShiftSettings::kMaxCustomDays);
}

// Shared path of the edits. The action receives the controller; an exception from it is reported
// and announced with saveFailed() instead of reaching QML. Without a scope the edit is silently
// dropped.
template <class Action>
void WorkShiftSettingsModel::run(Action action) {
  if (!scope_) return;
  try {
    action(scope_->read(workShiftControllerProvider.notifier()));
  } catch (const std::exception& e) {
    AppDiagnostics::failure(QStringLiteral("work_shift.save_failed"), ReportedError::from(e));
    emit saveFailed();
  }
}

void WorkShiftSettingsModel::setEnabled(bool enabled) {
  run([&](WorkShiftController& c) { c.setEnabled(enabled); });
}

void WorkShiftSettingsModel::setPreset(const QString& id) {
  run([&](WorkShiftController& c) { c.setPreset(id.toStdString()); });
}

void WorkShiftSettingsModel::addCustomDay() {
  run([](WorkShiftController& c) { c.addCustomDay(); });
}

void WorkShiftSettingsModel::setCustomDay(int index, int kind) {
  // Checked before the cast, so only the numbers 0 to 3 become a kind; anything else is ignored
  // without a signal.
  if (kind < 0 || kind > 3) return;
  run([&](WorkShiftController& c) { c.setCustomDay(index, static_cast<WorkShiftKind>(kind)); });
}

void WorkShiftSettingsModel::removeCustomDay(int index) {
  run([&](WorkShiftController& c) { c.removeCustomDay(index); });
}

void WorkShiftSettingsModel::useCustomPattern() {
  // Hands the controller its own stored custom days back, so the cycle is set again with unchanged
  // content.
  run([](WorkShiftController& c) { c.setCustomPattern(c.state()->customPattern()); });
}

void WorkShiftSettingsModel::setStartDate(int year, int month, int day) {
  if (!scope_) return;
  // Goes through isoOf() so the saved day is the one the wheel compares against, with the same
  // clamping. An empty result means the conversion failed; nothing is saved then and saveFailed()
  // is not emitted.
  const QString iso = isoOf(year, month, day);
  if (iso.isEmpty()) return;
  const auto parsed = IsoDates::tryParse(iso.toStdString());
  if (!parsed) return;
  run([&](WorkShiftController& c) { c.setStartDate(*parsed); });
}

QVariantMap WorkShiftSettingsModel::wheelSeed() const {
  if (!scope_) return {};
  try {
    return wheelSeedOrThrow();
  } catch (const std::exception& e) {
    qWarning().noquote() << "work_shift.wheel_unavailable:" << e.what();
    return {};
  }
}

QVariantMap WorkShiftSettingsModel::wheelSeedOrThrow() const {
  const auto settings = scope_->read(workShiftControllerProvider);
  IsoDay day{};
  if (const auto start = settings->startDate()) {
    day = *start;
  } else {
    // Today is taken in the device's time zone, so near midnight it can differ from the UTC date.
    day = ZonedTimes::localDate(scope_->read(clockProvider)->now(), scope_->read(deviceTimeZoneProvider));
  }
  const auto system = static_cast<CalendarSystem>(system_);
  const CalendarConverter converter = scope_->read(calendarConverterProvider);
  // A start date outside the days every calendar covers shows at the
  // nearest end.
  const auto [first, last] = MonthBounds::commonDays(converter);
  day = std::clamp(day, first, last);
  const CalendarDate date = converter.fromIsoDate(day, system).date;
  return {{QStringLiteral("year"), date.year()},
          {QStringLiteral("month"), date.month()},
          {QStringLiteral("day"), date.day()}};
}

QString WorkShiftSettingsModel::isoOf(int year, int month, int day) const {
  if (!scope_) return {};
  try {
    return isoOfOrThrow(year, month, day);
  } catch (const std::exception& e) {
    qWarning().noquote() << "work_shift.wheel_unavailable:" << e.what();
    return {};
  }
}

QString WorkShiftSettingsModel::isoOfOrThrow(int year, int month, int day) const {
  const auto system = static_cast<CalendarSystem>(system_);
  const CalendarConverter converter = scope_->read(calendarConverterProvider);
  const auto bounds = MonthBounds::of(converter, system);
  // The clamps run in this order: month number, then the whole month against the range, then the
  // day. The length must come from the final month, as the range clamp can replace it. For
  // example, month 13 becomes 12, and day 31 in a 30-day month becomes 30.
  DisplayedMonth shown{system, year, std::clamp(month, 1, 12)};
  if (shown.serial() < bounds.first.serial()) shown = bounds.first;
  if (shown.serial() > bounds.last.serial()) shown = bounds.last;
  const int length = converter.monthLength(system, shown.year, shown.month).days;
  const CalendarDate date(system, shown.year, shown.month, std::clamp(day, 1, length));
  return q(IsoDates::format(converter.toIsoDate(date).date));
}

// The month is clamped to 1 to 12 but the year is passed as given; a year the converter rejects
// gives 30, as does a missing scope.
int WorkShiftSettingsModel::monthLength(int year, int month) const {
  if (!scope_) return 30;
  try {
    return scope_->read(calendarConverterProvider)
        .monthLength(static_cast<CalendarSystem>(system_), year, std::clamp(month, 1, 12))
        .days;
  } catch (const std::exception&) {
    return 30;
  }
}

// Unlike monthLength(), passes the month on unclamped. A failed lookup counts as out of range.
bool WorkShiftSettingsModel::inRange(int year, int month) const {
  if (!scope_) return false;
  const auto system = static_cast<CalendarSystem>(system_);
  try {
    return MonthBounds::of(scope_->read(calendarConverterProvider), system).contains(DisplayedMonth{system, year, month});
  } catch (const std::exception&) {
    return false;
  }
}

QString WorkShiftSettingsModel::numberLabel(int n) const {
  return q(CalendarDigits::format(static_cast<CalendarSystem>(system_), n));
}

}  // namespace orvanta
