/*
 * Keeps the view of the air-stations page up to date: recent cities, the city shown, its recent
 * stations and a link. Changes in the watched providers lead to rebuild, which reads them afresh,
 * replaces the whole view and then calls the changed callback. Timers refetch periodically and
 * drop readings as they age out. The city shown is also remembered, in the store and for the home
 * widget.
 */
#include "features/weather/application/air_stations_controller.h"

#include <QUrl>

#include "core/diagnostics/detached_task.h"
#include "core/time/time_providers.h"
#include "features/home_widgets/application/home_widget_service.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/air_quality_providers.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/domain/air_station_rules.h"

#ifndef ORVANTA_AIR_QUALITY_SITE
// A build may define its own address beforehand; either one must pass the https check below.
#define ORVANTA_AIR_QUALITY_SITE "https://aqms.doe.ir"
#endif

namespace orvanta::weather {

namespace {

bool isSecureAddress(const QUrl& url) {
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace

std::string airQualityMonitoringUri() {
  static const std::string site = [] {
    QUrl url(QStringLiteral(ORVANTA_AIR_QUALITY_SITE), QUrl::StrictMode);
    // A null query removes any query part from the configured address. The result is computed
    // once, and is empty if the address fails the check.
    url.setQuery(QString());
    return isSecureAddress(url) ? url.toString(QUrl::FullyEncoded).toStdString() : std::string();
  }();
  return site;
}

std::string airQualityLinkFor(const std::string& sourceUrl) {
  const QUrl url(QString::fromStdString(sourceUrl), QUrl::StrictMode);
  // A source that is malformed, has no host or is not https is replaced by the monitoring site.
  return isSecureAddress(url) ? url.toString(QUrl::FullyEncoded).toStdString() : airQualityMonitoringUri();
}

AirStationsController::AirStationsController(state::ProviderContainer& scope, std::optional<AirCity> initialCity,
                                             std::function<void()> changed)
    : scope_(scope), initialCity_(std::move(initialCity)), changed_(std::move(changed)), chosen_(initialCity_) {
  timers_ = scope_.read(timerServiceProvider);
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  // These subscriptions also keep the auto-disposed city list alive between rebuilds, which only
  // read it.
  subscriptions_.push_back(scope_.listen(airCitiesProvider, again));
  subscriptions_.push_back(scope_.listen(selectedAirMapCityProvider, again));
  subscriptions_.push_back(scope_.listen(weatherLocationProvider, again));
  subscriptions_.push_back(scope_.listen(settingsControllerProvider, again));
  poll_ = timers_->periodic(kPollInterval, [this] { refreshVisible(); });
  rebuild();
}

AirStationsController::~AirStationsController() = default;

void AirStationsController::watchStations(const std::optional<AirCity>& city) {
  // With the same city and a live subscription nothing changes, so a rebuild does not drop and
  // repeat the request.
  if (city == watchedCity_ && (stationsSubscription_.active() || !city)) return;
  watchedCity_ = city;
  stationsSubscription_ = state::Subscription();
  if (city) {
    stationsSubscription_ =
        scope_.listen(cityAirStationsProvider(*city), [this](const auto*, const auto&) { rebuild(); });
  }
}

void AirStationsController::rebuild() {
  // Notifications that arrive while a rebuild reads or subscribes are dropped, not queued. The
  // flag is cleared before the changed callback, so that callback may cause another rebuild.
  if (rebuilding_) return;
  rebuilding_ = true;
  // One instant serves the whole pass, so cities and stations are judged recent against the same
  // time.
  const Instant now = scope_.read(clockProvider)->now();
  const AppLanguage language = scope_.read(settingsControllerProvider).language();
  AirStationsView next;

  const auto cities = scope_.read(airCitiesProvider);
  if (const auto* list = cities.valueOrNull()) {
    for (const AirCityEntry& city : *list) {
      if (isRecentReading(city.observedAt, now)) next.recentCities.push_back(city);
    }
  }
  // Loading means there is no earlier list. With one, a refetch counts as reloading, and only
  // while recent cities are there to show.
  next.citiesLoading = cities.isLoading() && !cities.hasValue();
  next.citiesFailed = cities.hasError() && !cities.isLoading();
  next.citiesReloading = cities.isLoading() && cities.hasValue() && !next.recentCities.empty();

  // A choice made here, or the city the page was opened for, comes before the stored one; the
  // current place is used only when neither exists.
  const std::optional<AirCity> requested = chosen_ ? chosen_ : scope_.read(selectedAirMapCityProvider);
  if (requested) {
    next.shown = airCityEntryFor(*requested, next.recentCities);
  } else {
    next.shown = initialAirCity(next.recentCities, scope_.read(weatherLocationProvider), language);
  }
  const std::optional<AirCity> city = next.city();

  // A city the page came up with is remembered after this frame, unless the
  // page was opened for a city or another one is chosen meanwhile.
  if (!initialCity_ && city && city != remembered_) {
    const AirCity pair = *city;
    // The pair is copied because city ends with this call. Selecting directly would notify a
    // provider this object listens to while the view is still half built.
    rememberAfterFrame_ = timers_->singleShot(std::chrono::microseconds(0), [this, pair] {
      if (!chosen_ || chosen_ == pair) rememberCity(pair);
    });
  }

  // Must come before the read below, so that the auto-disposed stations provider already has a
  // listener.
  watchStations(city);
  if (city) {
    const auto stations = scope_.read(cityAirStationsProvider(*city));
    next.stationsLoading = stations.isLoading() && !stations.hasValue();
    next.stationsFailed = stations.hasError() && !stations.isLoading();
    if (const auto* list = stations.valueOrNull()) {
      for (const StationReading& station : list->stations) {
        if (isRecentReading(station.observedAt, now)) next.recentStations.push_back(station);
      }
      next.linkUrl = airQualityLinkFor(list->sourceUrl);
    }
  }
  if (next.linkUrl.empty()) next.linkUrl = airQualityMonitoringUri();

  std::vector<Instant> shown;
  for (const AirCityEntry& c : next.recentCities) shown.push_back(c.observedAt);
  for (const StationReading& s : next.recentStations) shown.push_back(s.observedAt);
  view_ = std::move(next);
  armExpiry(shown);
  rebuilding_ = false;
  if (changed_) changed_();
}

void AirStationsController::armExpiry(const std::vector<Instant>& shown) {
  const std::optional<Instant> expiry = readingsExpiry(shown);
  // The same expiry keeps the running timer, so frequent rebuilds do not restart it.
  if (expiry == expiryAt_) return;
  expiryAt_ = expiry;
  expiry_.cancel();
  if (!expiry) return;
  const Instant now = scope_.read(clockProvider)->now();
  expiry_ = timers_->singleShot(std::chrono::duration_cast<std::chrono::microseconds>(*expiry - now), [this] {
    // Cleared first, because the timer is spent: if the rebuild arrived at the same expiry,
    // armExpiry would otherwise return early and set no new one.
    expiryAt_.reset();
    rebuild();
    refreshVisible();
  });
}

void AirStationsController::rememberCity(const AirCity& city) {
  if (remembered_ == city) return;
  // Set before the selection is stored, so a rebuild started by that change does not schedule the
  // city again. If the store already holds the city, select returns at once but the home widget
  // still receives it.
  remembered_ = city;
  (void)scope_.read(selectedAirMapCityProvider.notifier()).select(city);
  runDetached(HomeWidgetService::setAirMapCity(WidgetAirCity{city.name, city.state}));
}

void AirStationsController::choose(const AirCity& city) {
  chosen_ = city;
  // The view shows the choice before it is stored. A timer this rebuild may set for the same city
  // then finds it already remembered and does nothing.
  rebuild();
  rememberCity(city);
}

void AirStationsController::refresh() {
  ++refreshes_;
  scope_.invalidate(airCitiesProvider);
  // Invalidates every city's stations, not just the shown ones, so switching back to an earlier
  // city does not bring up an old answer.
  scope_.invalidateFamily(cityAirStationsProvider.id());
  scope_.invalidateFamily(cityAirSummaryProvider.id());
}

void AirStationsController::refreshVisible() {
  if (onTop_ && foreground_) refresh();
}

void AirStationsController::retryCities() { scope_.invalidate(airCitiesProvider); }

void AirStationsController::retryStations() {
  if (const auto city = view_.city()) scope_.invalidate(cityAirStationsProvider(*city));
}

void AirStationsController::stationDetailsClosed() { refresh(); }

void AirStationsController::setOnTop(bool onTop) { onTop_ = onTop; }

void AirStationsController::setForeground(bool foreground) {
  // Only the change from background to foreground refetches; repeated calls with true do not.
  const bool resumed = foreground && !foreground_;
  foreground_ = foreground;
  if (resumed) refreshVisible();
}

}  // namespace orvanta::weather
