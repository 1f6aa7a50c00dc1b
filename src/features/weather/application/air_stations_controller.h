#pragma once
// The station map's state apart from its page: which city it shows (the one
// chosen on the page, else the remembered one, else the one of the weather
// place), the recent cities and stations (readings of the last 24 hours), the
// link to the data source, the refresh every 300 s while the page is on top
// and the application in the foreground, and the timer that drops a reading
// when it turns 24 hours old.
//
//   AirStationsController stations(scope, initialCity, [&] { page.update(); });
//   stations.setOnTop(true);  stations.setForeground(true);
//   stations.view().recentStations …
//   stations.choose(city);                  // remembered app-wide too
//
// Everything runs on the UI thread, on the scope's clock and timer service.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/provider_container.h"
#include "core/time/timer_service.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

struct AirStationsView {
  std::vector<AirCityEntry> recentCities;
  // The city on show: a recent one, or one made up for a remembered city
  // without recent readings.
  std::optional<AirCityEntry> shown;
  bool citiesLoading = false;    // the first answer is awaited
  bool citiesFailed = false;
  bool citiesReloading = false;  // asked again while earlier cities show
  bool stationsLoading = false;
  bool stationsFailed = false;
  std::vector<StationReading> recentStations;
  // The source's https address with a host, else the monitoring site.
  std::string linkUrl;

  std::optional<AirCity> city() const {
    return shown ? std::optional<AirCity>(shown->city()) : std::nullopt;
  }
};

// The national air-quality monitoring site (set when the program is built;
// an https address with a host and no query).
std::string airQualityMonitoringUri();
// The address the station map's link button opens for a source address.
std::string airQualityLinkFor(const std::string& sourceUrl);

class AirStationsController {
 public:
  static constexpr std::chrono::seconds kPollInterval{300};

  AirStationsController(state::ProviderContainer& scope, std::optional<AirCity> initialCity,
                        std::function<void()> changed);
  ~AirStationsController();
  AirStationsController(const AirStationsController&) = delete;
  AirStationsController& operator=(const AirStationsController&) = delete;

  const AirStationsView& view() const { return view_; }
  // How many refreshes ran (the button's, the poll's, the expiry's).
  int refreshes() const { return refreshes_; }

  // The user picked a city: it is shown and remembered.
  void choose(const AirCity& city);
  // Cities, stations and summaries asked again (the button: on top or not).
  void refresh();
  void retryCities();
  void retryStations();
  // A station's details page closed: everything is asked again.
  void stationDetailsClosed();

  // The page is the topmost route (no page or overlay above it).
  void setOnTop(bool onTop);
  // The application is in the foreground; coming back refreshes once when on top.
  void setForeground(bool foreground);

 private:
  void rebuild();
  void refreshVisible();
  void rememberCity(const AirCity& city);
  void watchStations(const std::optional<AirCity>& city);
  void armExpiry(const std::vector<Instant>& shown);

  state::ProviderContainer& scope_;
  std::optional<AirCity> initialCity_;
  std::function<void()> changed_;
  std::optional<AirCity> chosen_;
  std::optional<AirCity> remembered_;
  std::optional<AirCity> watchedCity_;
  std::vector<state::Subscription> subscriptions_;
  state::Subscription stationsSubscription_;
  std::shared_ptr<TimerService> timers_;
  TimerHandle poll_;
  TimerHandle expiry_;
  std::optional<Instant> expiryAt_;
  TimerHandle rememberAfterFrame_;
  bool onTop_ = false;
  bool foreground_ = true;
  bool rebuilding_ = false;
  int refreshes_ = 0;
  AirStationsView view_;
};

}  // namespace orvanta::weather
