/*
 * Turns the providers' state for one day into the strings, flags and variant lists that QML binds
 * to. bind() subscribes to the inputs, and a notification from one of them reruns rebuild(), which
 * reads them all again, refills the cached values and ends with a single changed(). The dark and
 * onSurface setters go through the same rebuild(), because the occasion titles' colours depend on
 * both. share() and the route methods act on the shown day too: share() reads the providers
 * afresh, the routes use the cached dayKey_.
 */
#include "features/calendar/presentation/today_card_model.h"

#include <QVariantMap>
#include <QtCore/qdebug.h>

#include "core/app/router/app_routes.h"
#include "core/app/scope/app_scope.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/share/share_service.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/day_share_text.h"
#include "features/calendar/application/displayed_month_controller.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/calendar/application/today_card_facts.h"
#include "features/occasions/domain/occasion_title_style.h"
#include "features/occasions/presentation/occasion_view_values.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "features/work_shift/presentation/work_shift_display.h"

namespace orvanta {
TodayCardModel::TodayCardModel(QObject* parent) : QObject(parent) {}
TodayCardModel::~TodayCardModel() = default;

// QML calls this once the initial property values are set. While scope_ is still null, the setters
// that ran earlier only store their value and signal it, as rebuild() returns at once.
void TodayCardModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("calendar.not_attached: the today card has no provider scope");
  }
}

// The container is kept as a non-owning pointer, so it must outlive the model's use of it.
void TodayCardModel::bind(state::ProviderContainer& scope) {
  // A second bind() starts from an empty list, so subscriptions of an earlier scope do not pile up
  // beside the new ones.
  subscriptions_.clear();
  try {
    // The callback ignores the values it is handed, as rebuild() reads every input itself. Its
    // generic parameters let one lambda serve providers of different value types.
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(effectiveSelectedDateProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(displayedOccasionsProvider, again));
    subscriptions_.push_back(scope.listen(workShiftControllerProvider, again));
    subscriptions_.push_back(scope.listen(remindersControllerProvider, again));
    // Set after the last listen(), so on a first bind a callback that fires while subscribing
    // finds no scope and does nothing. The explicit rebuild() then fills the card once, with all
    // subscriptions in place.
    scope_ = &scope;
    rebuild();
  } catch (const std::exception& e) {
    // An exception from subscribing or from the first rebuild() undoes the whole binding: with
    // scope_ null, later setter calls skip the rebuild and share() reports failure.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "calendar.today_card_unavailable:" << e.what();
  }
}

void TodayCardModel::setDark(bool dark) {
  // An equal value returns early, so a QML binding that evaluates to the same theme again costs no
  // rebuild.
  if (dark == dark_) return;
  dark_ = dark;
  emit darkChanged();
  rebuild();
}

void TodayCardModel::setOnSurface(const QColor& color) {
  if (color == onSurface_) return;
  onSurface_ = color;
  // Both theme properties use this one notify signal, so bindings on either are evaluated again
  // when one changes.
  emit darkChanged();
  rebuild();
}

void TodayCardModel::rebuild() {
  if (!scope_) return;
  state::ProviderContainer& scope = *scope_;
  const AppSettings settings = scope.read(settingsControllerProvider);
  const CalendarConverter converter = scope.read(calendarConverterProvider);
  TodayCardInputs in;
  // The inputs hold raw pointers to this local converter and, below, to the items of the local
  // events list. Both locals must stay alive until build() returns, so neither read can be folded
  // into a temporary.
  in.converter = &converter;
  in.language = settings.language();
  in.primaryCalendar = settings.primaryCalendar();
  in.showOtherCalendars = settings.showOtherCalendars();
  in.shown = scope.read(effectiveSelectedDateProvider);
  in.today = scope.read(todayProvider);
  // The provider yields a function taking two dates. Passing the shown day as both limits the
  // request to that day.
  in.occasions = scope.read(displayedOccasionsProvider)(in.shown, in.shown);
  const ReminderList events = scope.read(remindersControllerProvider);
  in.events = &events.items();
  const TodayCard card = TodayCard::build(in);
  const AppLocalizations texts(settings.language());

  dayKey_ = q(IsoDates::format(in.shown));
  // Kind and label come from the same optional, so -1 and an empty label appear together when the
  // day has no shift.
  const auto shift = workShiftForDate(*scope.read(workShiftControllerProvider), in.shown);
  shiftKind_ = shift ? static_cast<int>(*shift) : -1;
  shiftLabel_ = shift ? q(workShiftKindLabel(settings.language(), *shift)) : QString();
  dayLabel_ = q(card.dayLabel);
  isToday_ = in.shown == in.today;
  dayNumber_ = q(card.primary.dayNumber);
  weekday_ = q(card.primary.weekday);
  monthYear_ = q(card.primary.monthTitle + " " + card.primary.year);
  primaryAccessible_ = q(card.primaryAccessibleLabel);
  primaryIsHijri_ = settings.primaryCalendar() == CalendarSystem::hijri;
  dayNumberScale_ = settings.dayNumberScale();
  secondary_.clear();
  for (const TodayDate& date : card.secondary) {
    secondary_.push_back(QVariantMap{{"name", q(date.calendarName)},
                                     {"date", q(date.dayMonthYearTitled)},
                                     {"hijri", date.system == CalendarSystem::hijri}});
  }
  lines_.clear();
  const Brightness brightness = dark_ ? Brightness::dark : Brightness::light;
  for (const TodayOccasionLine& line : card.lines) {
    // Each row starts with the full set of keys and neutral defaults, so a delegate reading a
    // style key on a line without an occasion gets false, transparent or an empty string, not
    // undefined. The id goes out as a double, the number type of QML's JavaScript, which holds
    // integers exactly up to 2^53.
    QVariantMap row{{"title", q(line.title)},
                    {"holiday", line.holiday},
                    {"holidayTag", q(line.holidayTag)},
                    {"description", q(line.description)},
                    {"occasionId", line.occasion ? static_cast<double>(line.occasion->id) : -1.0},
                    {"occasion", line.occasion ? occasionHandle(line.occasion) : QVariant()},
                    {"accessibleLabel", q(line.accessibleLabel)},
                    {"styled", false},
                    {"fill", QColor(Qt::transparent)},
                    {"hasFill", false},
                    {"textColor", QColor(Qt::transparent)},
                    {"bold", false},
                    {"moodIcon", QString()},
                    {"moodTooltip", QString()},
                    {"iconColor", QColor(Qt::transparent)}};
    if (line.occasion) {
      const OccasionTitleStyle style =
          OccasionTitleStyle::of(*line.occasion, brightness, static_cast<std::uint32_t>(onSurface_.rgba()));
      row["styled"] = true;
      // hasFill tells a delegate whether there is a box to paint. Without one, fill keeps the
      // transparent default set above.
      row["hasFill"] = style.fill.has_value();
      if (style.fill) row["fill"] = QColor::fromRgba(*style.fill);
      row["textColor"] = QColor::fromRgba(style.textColor);
      row["bold"] = style.bold;
      // Icon name, tooltip and colour are set together or not at all, so an empty moodIcon means
      // there is no mood to show. A mood other than joy gets the mourning tooltip.
      if (style.icon) {
        row["moodIcon"] = q(std::string(moodIconName(*style.icon)));
        row["moodTooltip"] = q(std::string(texts.text(*style.icon == OccasionMood::joy ? "moodJoy" : "moodMourning")));
        row["iconColor"] = QColor::fromRgba(style.iconColor);
      }
    }
    lines_.push_back(row);
  }
  noOccasions_ = card.noOccasions();
  events_.clear();
  for (const TodayEventRow& event : card.events) {
    events_.push_back(QVariantMap{{"id", q(event.id)},
                                  {"title", q(event.title)},
                                  {"time", q(event.time)},
                                  {"color", QColor::fromRgba(event.argb)},
                                  {"opacity", event.opacity}});
  }
  // Emitted after all members are filled, so a binding that reacts to it cannot pair the new day's
  // label with the old day's lines.
  emit changed();
}

// The text also needs the location and the prayer settings, which the card does not listen to, so
// they are read at the moment of sharing. The result starts as false: a missing scope, an
// exception and a refusal by the share service all end in shareFailed() and false.
bool TodayCardModel::share(qreal x, qreal y, qreal width, qreal height) {
  bool shared = false;
  if (scope_) {
    try {
      state::ProviderContainer& scope = *scope_;
      const AppSettings settings = scope.read(settingsControllerProvider);
      const std::string text =
          dayShareText(scope.read(calendarConverterProvider), scope.read(effectiveSelectedDateProvider),
                       AppLocalizations(settings.language()), scope.read(weather::weatherLocationProvider),
                       scope.read(effectivePrayerSettingsProvider));
      shared = scope.read(shareServiceProvider)->shareText(q(text), QRectF(x, y, width, height));
    } catch (const std::exception& e) {
      qWarning().noquote() << "calendar.share_failed:" << e.what();
    }
  }
  if (!shared) emit shareFailed();
  return shared;
}

// The date is the one from the last rebuild(), and empty before the first.
QString TodayCardModel::eventRoute(const QString& id) const { return AppRoutes::reminderEdit(id, dayKey_); }

QString TodayCardModel::newEventRoute() const { return AppRoutes::reminderNew(dayKey_); }

}  // namespace orvanta
