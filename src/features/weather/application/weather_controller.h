#pragma once
// The weather of the current place: built from the place's cached document
// (status idle, no request), refreshed on demand.
//
//   runDetached(scope.read(weatherProvider.notifier()).refresh());
//
// refresh() is single-flight (a call while a fetch runs returns at once),
// skips the request while the data is under 60 s old and the last fetch did
// not fail, and never discards data: a failed fetch keeps the old document
// with status failed and reports "weather.fetch_failed". A change of the
// current place rebuilds the state (idle, that place's cache) and the result
// of a fetch still running for the old place is dropped. Without a backend
// address nothing is sent and the state stays as built.

#include <chrono>
#include <cstdint>

#include <QCoroTask>

#include "core/state/notifier.h"
#include "features/weather/application/weather_state.h"

namespace orvanta::weather {

class WeatherController : public state::Notifier<WeatherState> {
 public:
  static constexpr std::chrono::seconds kFreshFor{60};

  WeatherState build(state::Ref ref) override;

  // Completes when the fetch, if any, has been applied. An unexpected error
  // (not about the network or the answer) sets the status to failed,
  // keeping the data, and is then passed on to the caller.
  QCoro::Task<void> refresh();

  // Whether this build has a backend to ask.
  bool backendConfigured() const { return backendConfigured_; }

 private:
  std::uint64_t buildCount_ = 0;
  bool fetchRunning_ = false;
  bool backendConfigured_ = false;
};

inline const state::NotifierProvider<WeatherController> weatherProvider{"weatherProvider"};

}  // namespace orvanta::weather
