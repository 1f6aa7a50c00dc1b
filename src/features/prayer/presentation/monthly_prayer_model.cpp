/*
 * Drives the monthly prayer screen with two models that share no state directly: the screen model
 * holds the page index and a bit set of visible times, and QML passes the index and the time names
 * to each page model. Both read from the provider scope and rebuild when a provider they listen to
 * changes. The page model also holds one subscription for its month, which watchMonth() replaces
 * whenever index or times change. Errors are logged and leave the screen with what it has, except
 * in copy(), which also tells the user.
 */
#include "features/prayer/presentation/monthly_prayer_model.h"

#include <algorithm>

#include <QRectF>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "core/prayer/zoned_times.h"
#include "core/share/share_service.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/prayer/application/monthly_prayer_schedule_provider.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/presentation/prayer_settings_save.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// One bit per time makes a set of times a plain unsigned, so adding, removing and comparing are
// single operations.
constexpr unsigned bitOf(PrayerTime time) { return 1u << static_cast<int>(time); }

constexpr unsigned kInitiallyVisible =
    bitOf(PrayerTime::fajr) | bitOf(PrayerTime::sunrise) | bitOf(PrayerTime::dhuhr) | bitOf(PrayerTime::maghrib);

// Walks kAllPrayerTimes rather than the bits, so the result has that order however the times were
// switched on.
std::vector<PrayerTime> timesOf(unsigned bits) {
  std::vector<PrayerTime> out;
  for (PrayerTime time : kAllPrayerTimes) {
    if (bits & bitOf(time)) out.push_back(time);
  }
  return out;
}

// Turns a page index back into year and month, the reverse of the indexOf() call in bind().
PrayerScheduleMonth monthAt(int index) { return {HijriMonthPages::yearOf(index), HijriMonthPages::monthOf(index)}; }

}  // namespace

MonthlyPrayerModel::MonthlyPrayerModel(QObject* parent) : QObject(parent), visible_(kInitiallyVisible) {}
MonthlyPrayerModel::~MonthlyPrayerModel() = default;

void MonthlyPrayerModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: the monthly prayer times have no provider scope");
  }
}

void MonthlyPrayerModel::bind(state::ProviderContainer& scope) {
  // The old subscriptions go first, so a second bind() does not leave listeners on the former
  // scope.
  subscriptions_.clear();
  scope_ = &scope;
  // A failure in this block does not stop the binding: the page numbers keep the values they had
  // so far, at first one page with index 0, and the title still follows its providers.
  try {
    // Read once: the first month follows the place's own zone, not the prayer zone.
    const CalendarConverter converter = scope.read(calendarConverterProvider);
    pageCount_ = HijriMonthPages::count(converter);
    const Instant now = scope.read(nowProvider)();
    // The zone decides the date: at 21:30 UTC a place at UTC+3:30 already has 01:00 of the next
    // day, which can also be the next hijri month.
    const IsoDay today = ZonedTimes::localDate(now, scope.read(weather::weatherLocationProvider).timeZone);
    const CalendarDate hijri = converter.fromIsoDate(today, CalendarSystem::hijri).date;
    // The clamp keeps the start on an existing page when today's month lies outside the paged
    // range.
    initialIndex_ = std::clamp(HijriMonthPages::indexOf(hijri.year(), hijri.month()), 0, pageCount_ - 1);
    current_ = initialIndex_;
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_start_failed:" << e.what();
  }
  // The listeners ignore the value they are given; rebuild() reads afresh, so one callback serves
  // providers of different types.
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  subscriptions_.push_back(scope.listen(effectivePrayerSettingsProvider, again));
  rebuild();
}

void MonthlyPrayerModel::rebuild() {
  if (!scope_) return;
  try {
    const AppLocalizations texts(screenLanguage(scope_));
    const std::string place = scope_->read(weather::weatherLocationProvider).name;
    title_ = q(fillTemplate(texts.text("monthlyPrayerTitle"), {{"place", place}}));
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_failed:" << e.what();
  }
  // All three signals go out even if the title failed. The month title and the chip labels are
  // worked out when QML reads them, and these signals make it read them again after a language or
  // method change.
  emit changed();
  emit currentChanged();
  emit visibleChanged();
}

void MonthlyPrayerModel::setCurrent(int index) {
  // With 12 pages, 15 becomes 11 and -1 becomes 0, so a swipe past either end stays on the last
  // valid page.
  index = std::clamp(index, 0, pageCount_ - 1);
  if (index == current_) return;
  current_ = index;
  emit currentChanged();
}

QString MonthlyPrayerModel::monthTitleOf(int index) const {
  // Unlike setCurrent(), an index out of range is not clamped here but gives an empty title.
  if (!scope_ || index < 0 || index >= pageCount_) return {};
  try {
    const CalendarDateFormatter formatter(screenLanguage(scope_));
    return q(
        formatter.monthYear(CalendarSystem::hijri, HijriMonthPages::yearOf(index), HijriMonthPages::monthOf(index)));
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_title_failed:" << e.what();
    return {};
  }
}

QStringList MonthlyPrayerModel::visibleTimes() const {
  QStringList out;
  for (PrayerTime time : timesOf(visible_)) out.append(q(prayerTimeName(time)));
  return out;
}

QVariantList MonthlyPrayerModel::chips() const {
  QVariantList out;
  if (!scope_) return out;
  try {
    const AppLocalizations texts(screenLanguage(scope_));
    // The method is needed because the label's key depends on it as well as on the time.
    const PrayerMethod& method = scope_->read(effectivePrayerSettingsProvider).method;
    for (PrayerTime time : kAllPrayerTimes) {
      out.append(QVariantMap{{QStringLiteral("time"), q(prayerTimeName(time))},
                             {QStringLiteral("label"), q(texts.prayerTimeName(prayerTimeKey(time, method)))}});
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_chips_failed:" << e.what();
  }
  return out;
}

void MonthlyPrayerModel::setTimeVisible(const QString& time, bool visible) {
  const auto parsed = prayerTimeFromName(time.toStdString());
  if (!parsed) return;
  // With 0101 visible, showing 0010 gives 0111 and hiding 0100 gives 0001; showing a time already
  // visible changes nothing and emits nothing.
  const unsigned next = visible ? (visible_ | bitOf(*parsed)) : (visible_ & ~bitOf(*parsed));
  if (next == visible_) return;
  visible_ = next;
  emit visibleChanged();
}

void MonthlyPrayerModel::copy() {
  if (!scope_ || visible_ == 0) return;
  const AppLanguage language = screenLanguage(scope_);
  // Made outside the try block because the catch below needs the texts for its own message.
  const AppLocalizations texts(language);
  try {
    const std::string place = scope_->read(weather::weatherLocationProvider).name;
    const auto rows = scope_->read(monthlyPrayerScheduleProvider(monthAt(current_)));
    const PrayerMethod& method = scope_->read(effectivePrayerSettingsProvider).method;
    const QString text = q(monthlyPrayerShareText(place, rows, CalendarDateFormatter(language), method,
                                                  monthTitle().toStdString(), timesOf(visible_)));
    // A refusal is turned into an exception so that it ends in the same log line and message as a
    // failed read.
    if (!scope_->read(shareServiceProvider)->shareText(text, QRectF())) {
      throw std::runtime_error("the clipboard did not take the text");
    }
    emit message(q(texts.text("monthlyPrayerCopied")));
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_copy_failed:" << e.what();
    emit message(q(texts.text("monthlyPrayerCopyFailed")));
  }
}

MonthlyPrayerPageModel::MonthlyPrayerPageModel(QObject* parent) : QObject(parent) {}
MonthlyPrayerPageModel::~MonthlyPrayerPageModel() = default;

void MonthlyPrayerPageModel::componentComplete() {
  // Set before binding: from now on the setters may start watching a month. Values QML assigns
  // earlier are only stored, and bind() then uses them together.
  complete_ = true;
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    try {
      bind(*scope);
    } catch (const std::exception& e) {
      // A scope without the settings store (a shell without a profile): the screen stays empty.
      subscriptions_.clear();
      scope_ = nullptr;
      qWarning().noquote() << "prayer.settings_unavailable:" << e.what();
    }
  } else {
    qWarning("prayer.not_attached: a monthly prayer page has no provider scope");
  }
}

void MonthlyPrayerPageModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
  subscriptions_.push_back(scope.listen(todayPrayerTimesProvider, again));
  subscriptions_.push_back(scope.listen(effectivePrayerSettingsProvider, again));
  // Set only after the three subscriptions stand; until then rebuild() would find no scope and
  // publish an empty page.
  scope_ = &scope;
  watchMonth();
}

void MonthlyPrayerPageModel::setIndex(int value) {
  if (value == index_) return;
  index_ = value;
  if (complete_) watchMonth();
}

// The names matter to the subscription too: an empty list releases the month and a filled one
// takes it up again.
void MonthlyPrayerPageModel::setVisibleTimes(const QStringList& value) {
  if (value == visibleTimes_) return;
  visibleTimes_ = value;
  if (complete_) {
    watchMonth();
  }
}

void MonthlyPrayerPageModel::watchMonth() {
  // Releases the previous month before anything else, so a page without a valid index or without
  // times holds no schedule.
  month_ = {};
  if (!scope_ || index_ < 0 || visibleTimes_.isEmpty()) {
    // Without a visible time the page shows only its hint and needs no rows.
    days_.clear();
    emit changed();
    return;
  }
  try {
    month_ = scope_->listen(monthlyPrayerScheduleProvider(monthAt(index_)),
                            [this](const auto*, const auto&) { rebuild(); });
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_page_failed:" << e.what();
  }
  // Also runs when listening failed, so that changed() is emitted and the rows of the former month
  // do not stay on screen.
  rebuild();
}

void MonthlyPrayerPageModel::rebuild() {
  days_.clear();
  if (!scope_ || index_ < 0 || visibleTimes_.isEmpty()) {
    emit changed();
    return;
  }
  try {
    const AppSettings app = scope_->read(settingsControllerProvider);
    const AppLanguage language = app.language();
    const AppLocalizations texts(language);
    const CalendarDateFormatter formatter(language);
    const WidgetLabels shortLabels(language);
    timeScale_ = app.prayerTimeScale();
    const PrayerMethod& method = scope_->read(effectivePrayerSettingsProvider).method;
    const PrayerTimesDay today = scope_->read(todayPrayerTimesProvider);
    // Today comes from the prayer times provider, not from the clock, so the mark moves when that
    // provider announces a new day.
    const IsoDay todayKey = IsoDates::of(today.year, today.month, today.day);
    std::vector<PrayerTime> times;
    for (const QString& name : visibleTimes_) {
      // Names that are no prayer time are skipped and get no cell.
      if (const auto time = prayerTimeFromName(name.toStdString())) times.push_back(*time);
    }
    // Puts the cells in the order of the enum, whatever order QML passed the names in.
    std::sort(times.begin(), times.end(), [](PrayerTime a, PrayerTime b) { return int(a) < int(b); });
    const std::string_view missing = texts.text("prayerTimeUndefined");
    for (const PrayerScheduleRow& row : scope_->read(monthlyPrayerScheduleProvider(monthAt(index_)))) {
      QVariantList cells;
      for (PrayerTime time : times) {
        // A time may be undefined on a day: the cell then shows a dash, while the accessible text
        // says so in words, since a screen reader may skip a dash.
        const auto& at = row.timeOf(time);
        const std::string shown = at ? formatter.time(at->hour(), at->minute(), false) : std::string();
        const std::string full(texts.prayerTimeName(prayerTimeKey(time, method)));
        const std::string shortKey = "prayer_" + std::string(prayerTimeName(time));
        cells.append(QVariantMap{
            {QStringLiteral("time"), q(prayerTimeName(time))},
            {QStringLiteral("short"), q(shortLabels(shortKey))},
            {QStringLiteral("value"), at ? q(shown) : QStringLiteral("\u2014")},
            {QStringLiteral("accessible"), q(full + "\u060c " + (at ? shown : std::string(missing)))},
        });
      }
      // Appended day by day, so if a later row throws, the days before it are still shown.
      days_.append(QVariantMap{
          {QStringLiteral("day"), q(IsoDates::format(row.cell.day))},
          {QStringLiteral("heading"),
           q(formatter.full(row.cell.in(CalendarSystem::hijri).date, IsoDates::isoWeekday(row.cell.day)))},
          {QStringLiteral("solar"), q(formatter.dayMonthYear(row.cell.in(CalendarSystem::persian).date))},
          {QStringLiteral("holiday"), row.isHoliday},
          {QStringLiteral("today"), row.cell.day == todayKey},
          {QStringLiteral("cells"), cells},
      });
    }
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.monthly_page_failed:" << e.what();
  }
  emit changed();
}

}  // namespace orvanta
