#pragma once
// STAND-IN until the weather feature provides the current place: Tehran
// unless something chooses another place. Replace with the real provider.

#include <string>

#include "core/state/notifier.h"

namespace orvanta::standin {

struct WeatherLocation {
  std::string name;
  double latitude = 0;
  double longitude = 0;
  std::string timeZone;  // IANA id

  friend bool operator==(const WeatherLocation&, const WeatherLocation&) = default;
};

class WeatherLocationController : public state::Notifier<WeatherLocation> {
 public:
  static WeatherLocation tehran() { return {"Tehran", 35.6944, 51.4215, "Asia/Tehran"}; }
  WeatherLocation build(state::Ref) override { return tehran(); }
  void choose(WeatherLocation place) { setState(std::move(place)); }
};

inline const state::NotifierProvider<WeatherLocationController> weatherLocationProvider{"weatherLocationProvider"};

}  // namespace orvanta::standin
