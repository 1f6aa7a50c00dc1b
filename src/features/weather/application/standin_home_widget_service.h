#pragma once
// Stand-in for the home-widget service until the home widgets exist: the
// station map hands it the air-map city it remembers, and it completes
// without effect. It keeps the last city it was given so that tests can see
// the hand-over.

#include <optional>

#include "core/state/providers.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

class StandinHomeWidgetService {
 public:
  void setAirMapCity(const AirCity& city) {
    lastAirMapCity_ = city;
    ++airMapCityCalls_;
  }
  const std::optional<AirCity>& lastAirMapCity() const { return lastAirMapCity_; }
  int airMapCityCalls() const { return airMapCityCalls_; }

 private:
  std::optional<AirCity> lastAirMapCity_;
  int airMapCityCalls_ = 0;
};

inline const state::Provider<std::shared_ptr<StandinHomeWidgetService>> standinHomeWidgetServiceProvider{
    "standinHomeWidgetServiceProvider", [](state::Ref) { return std::make_shared<StandinHomeWidgetService>(); }};

}  // namespace orvanta::weather
