/*
 * Prepares the text, look and preference state of one occasion on one day, and writes preference
 * changes back. The occasion, day key and theme setters and the provider listeners all lead to
 * rebuild, which fills the fields and emits a single changed signal shared by the properties. The
 * writes do not touch the fields: they go to the preferences provider, whose listener brings the
 * new state back through rebuild. Without a scope, an occasion and a readable day, the model
 * reports itself as not valid.
 */
#include "features/occasions/presentation/occasion_details_model.h"

#include <algorithm>

#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/design_system/app_theme.h"
#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/occasions/application/occasion_details_facts.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/presentation/occasion_view_values.h"
#include "features/reminders/domain/reminder.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

constexpr int kMaxDaysBefore = 30;

}  // namespace

OccasionDetailsModel::OccasionDetailsModel(QObject* parent) : QObject(parent) {}
OccasionDetailsModel::~OccasionDetailsModel() = default;

void OccasionDetailsModel::componentComplete() {
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("occasions.not_attached: the occasion details have no provider scope");
  }
}

// Listens first and stores the scope last, so a failure part way leaves neither subscriptions nor
// a scope behind.
void OccasionDetailsModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(occasionPreferencesProvider, again));
    scope_ = &scope;
    complete_ = true;
    rebuild();
  } catch (const std::exception& e) {
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "occasions.details_unavailable:" << e.what();
  }
}

QVariant OccasionDetailsModel::occasion() const { return occasionHandle(occasion_); }

void OccasionDetailsModel::setOccasion(const QVariant& handle) {
  OccasionRef occasion = occasionOf(handle);
  // A handle that gives the same occasion stops here, which spares the view a needless changed
  // signal.
  if (occasion == occasion_) return;
  occasion_ = std::move(occasion);
  rebuild();
}

void OccasionDetailsModel::setDayKey(const QString& key) {
  if (key == dayKey_) return;
  dayKey_ = key;
  rebuild();
}

void OccasionDetailsModel::setDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  rebuild();
}

void OccasionDetailsModel::rebuild() {
  // Before completion the setters only store their value and emit nothing; the rebuild in bind
  // announces them together.
  if (!complete_) return;
  // Cleared first and set again only as the last step, so an early exit or an exception leaves it
  // false. The other fields are not reset and may hold earlier values, so valid must be read
  // before them.
  valid_ = false;
  const auto day = IsoDates::tryParse(dayKey_.toStdString());
  if (scope_ && occasion_ && day) {
    try {
      state::ProviderContainer& scope = *scope_;
      const AppSettings settings = scope.read(settingsControllerProvider);
      const CalendarDateFormatter formatter(settings.language());
      const auto facts =
          OccasionDetailsFacts::of(*occasion_, *day, scope.read(calendarConverterProvider), settings.language());
      const Brightness brightness = dark_ ? Brightness::dark : Brightness::light;
      title_ = q(facts.title);
      look_ = occasionTitleLook(*occasion_, brightness, materialColorScheme(settings.palette(), brightness).onSurface(),
                                formatter.localizations());
      description_ = q(facts.description);
      dateLine_ = q(facts.dateLine);
      followable_ = facts.followable;
      const OccasionPreferenceMap preferences = scope.read(occasionPreferencesProvider);
      const OccasionPreference* preference = preferences.find(occasion_->id);
      // No stored preference counts as not followed, and an occasion that can't be followed shows
      // neither a follow nor an alert even if a preference exists for its id.
      followed_ = followable_ && preference && preference->followed;
      hasAlert_ = followable_ && preference && preference->alert;
      // Without an alert, these are the values a new one starts from: 1 day before, at minute
      // 1200. The title and time below are therefore filled in either case.
      alertDays_ = hasAlert_ ? preference->alert->daysBefore : 1;
      alertMinutes_ = hasAlert_ ? preference->alert->minutes : 1200;
      // The number goes through the formatter before it enters the template, so it is written in
      // the manner of the chosen language.
      alertTitle_ = q(fillTemplate(formatter.localizations().text("occasionAlertDays"),
                                   {{"n", formatter.number(alertDays_)}}));
      // Minutes after midnight split into hour and minute: 1200 gives 1200 / 60 = 20 and 1200 % 60
      // = 0, that is 20:00.
      alertTime_ = q(formatter.time(alertMinutes_ / 60, alertMinutes_ % 60));
      const CalendarExport& file = facts.calendarFile;
      exportValue_ = {{"uid", q(file.uid)},
                      {"title", q(file.title)},
                      {"description", q(file.description)},
                      {"start", q(formatReminderInstant(file.start))},
                      {"allDay", file.allDay}};
      valid_ = true;
    } catch (const std::exception& e) {
      qWarning().noquote() << "occasions.details_failed:" << e.what();
    }
  }
  // Sent after a failure as well, so the view learns that valid has turned false.
  emit changed();
}

bool OccasionDetailsModel::setFollowed(bool followed) {
  // False here means that nothing was attempted; otherwise the result is the one the preferences
  // controller returns.
  if (!scope_ || !occasion_ || !followable_) return false;
  return scope_->read(occasionPreferencesProvider.notifier()).follow(occasion_->id, followed);
}

bool OccasionDetailsModel::setAlert(int daysBefore, int minutes) {
  if (!scope_ || !occasion_ || !followable_) return false;
  // Values out of range are moved to the nearest limit, not refused: 45 days becomes 30 and -5
  // becomes 0. Minutes stop at kMinutesPerDay - 1, the last minute of the same day.
  const OccasionAlert alert{std::clamp(daysBefore, 0, kMaxDaysBefore),
                            std::clamp(minutes, 0, OccasionAlert::kMinutesPerDay - 1)};
  return scope_->read(occasionPreferencesProvider.notifier()).remind(occasion_->id, alert);
}

bool OccasionDetailsModel::removeAlert() {
  if (!scope_ || !occasion_ || !followable_) return false;
  // Removal uses the same remind call as setAlert, with nullopt in place of an alert.
  return scope_->read(occasionPreferencesProvider.notifier()).remind(occasion_->id, std::nullopt);
}

void OccasionDetailsModel::showDayInCalendar() {
  const auto day = IsoDates::tryParse(dayKey_.toStdString());
  if (!scope_ || !day) return;
  try {
    state::ProviderContainer& scope = *scope_;
    // The month to show depends on the calendar the main screen uses, so the day is converted into
    // that system first: 2024-03-20 in the Persian calendar is 1403-01-01, which leads to show(1,
    // 1403).
    const CalendarSystem system = scope.read(displayedMonthProvider).system;
    const CalendarDate date = scope.read(calendarConverterProvider).fromIsoDate(*day, system).date;
    scope.read(displayedMonthProvider.notifier()).show(date.month(), date.year());
    // The selection takes the ISO day itself, which needs no conversion.
    scope.read(selectedDateProvider.notifier()).select(*day);
  } catch (const std::exception& e) {
    qWarning().noquote() << "occasions.show_day_failed:" << e.what();
  }
}

}  // namespace orvanta
