/*
 * Gives QML the prayer card as ready-made texts, tiles and colours. Binding subscribes to the
 * location, settings, prayer times, timeline and notification providers and starts a periodic
 * timer; all of them lead to the same rebuild. That method gathers the inputs, lets
 * PrayerCard::build work out the content, copies the result into the fields and emits changed.
 */
#include "features/prayer/presentation/prayer_card_model.h"

#include <QVariantMap>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/l10n/app_localizations.h"
#include "core/design_system/contrast_text_color.h"
#include "core/l10n/qml/qt_text.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/prayer/application/prayer_card_facts.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
// The values are ARGB with a leading FF for full opacity, the layout that QColor::fromRgba
// expects.
std::uint32_t adhanMarkerColor(AppPaletteId palette) {
  switch (palette) {
    case AppPaletteId::emerald: return 0xFF3DFFC4;
    case AppPaletteId::ocean: return 0xFF6EE7FF;
    case AppPaletteId::forest: return 0xFF5DFF9A;
    case AppPaletteId::sunset: return 0xFFFFC14D;
    case AppPaletteId::lilac: return 0xFFE0A0FF;
    case AppPaletteId::peach: return 0xFFFF9AAB;
    case AppPaletteId::lapis: return 0xFF5EC8FF;
    case AppPaletteId::saffron: return 0xFFFFE14A;
  }
  // Reached only by a value outside the listed palettes, which gets the emerald colour. Without a
  // default label, compilers can warn when a new palette has no case.
  return 0xFF3DFFC4;
}

PrayerCardModel::PrayerCardModel(QObject* parent) : QObject(parent) {}
PrayerCardModel::~PrayerCardModel() = default;

void PrayerCardModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("prayer.not_attached: the prayer card has no provider scope");
  }
}

void PrayerCardModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  timer_.cancel();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(weather::weatherLocationProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(effectivePrayerSettingsProvider, again));
    subscriptions_.push_back(scope.listen(todayPrayerTimesProvider, again));
    subscriptions_.push_back(scope.listen(prayerTimelineProvider, again));
    subscriptions_.push_back(scope.listen(persistentNotificationProvider, again));
    // Has to be set before the rebuild below, which returns at once while the scope is null.
    scope_ = &scope;
    timer_ = scope.read(timerServiceProvider)->periodic(kRedrawInterval, [this] { rebuild(); });
    rebuild();
  } catch (const std::exception& e) {
    // Undoes a half-finished binding, so that no subscription or timer goes on calling rebuild.
    subscriptions_.clear();
    timer_.cancel();
    scope_ = nullptr;
    qWarning().noquote() << "prayer.card_unavailable:" << e.what();
  }
}

void PrayerCardModel::rebuild() {
  if (!scope_) return;
  try {
    state::ProviderContainer& scope = *scope_;
    const AppSettings settings = scope.read(settingsControllerProvider);
    const weather::WeatherLocation place = scope.read(weather::weatherLocationProvider);
    PrayerCardInputs in;
    in.language = settings.language();
    in.placeName = place.name;
    in.placeZone = place.timeZone;
    in.settings = scope.read(effectivePrayerSettingsProvider);
    in.today = scope.read(todayPrayerTimesProvider);
    in.timeline = scope.read(prayerTimelineProvider);
    in.now = scope.read(nowProvider)();
    // The card is built before any field is changed, so if reading the inputs or building fails,
    // the former card stays in place.
    const PrayerCard card = PrayerCard::build(in);
    const AppLocalizations texts(settings.language());

    title_ = q(card.title);
    untilText_ = q(card.untilText);
    sinceText_ = q(card.sinceText);
    // -1 tells QML that the card has no fraction, which a plain number could not show otherwise.
    fraction_ = card.fraction.value_or(-1.0);
    tiles_.clear();
    for (const PrayerTile& tile : card.tiles) {
      // "prayer" identifies the time by its prayerTimeName, while "name" is the text the card made
      // for display.
      tiles_.push_back(QVariantMap{{"prayer", q(std::string(prayerTimeName(tile.prayer)))},
                                   {"name", q(tile.name)},
                                   {"time", q(tile.time)},
                                   {"next", tile.next},
                                   {"adjusted", tile.adjusted},
                                   {"adhanOn", tile.adhanOn},
                                   {"accessibleLabel", q(tile.accessibleLabel)}});
    }
    footer_ = q(card.footer);
    const std::uint32_t infoColor = scope.read(persistentNotificationProvider).infoColor;
    infoColor_ = QColor::fromRgba(infoColor);
    // Derived from the same colour as the background, so the text keeps its contrast when the
    // user's info colour changes.
    onInfoColor_ = QColor::fromRgba(contrastTextColor(infoColor));
    markerColor_ = QColor::fromRgba(adhanMarkerColor(settings.palette()));
    timeScale_ = settings.prayerTimeScale();
    monthlyTooltip_ = q(std::string(texts.text("prayerCardMonthly")));
    settingsTooltip_ = q(std::string(texts.text("prayerCardSettings")));
    // Counts only the passes that got this far; a failed one emits changed without raising it.
    ++redraws_;
  } catch (const std::exception& e) {
    qWarning().noquote() << "prayer.card_failed:" << e.what();
  }
  emit changed();
}

}  // namespace orvanta
