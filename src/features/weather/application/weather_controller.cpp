/*
 * Holds the weather of the current place: build() fills the state from the repository's cache, and
 * refresh() takes it through loading to ok or failed. The two are tied by buildCount_ and
 * fetchRunning_. A build takes a new number and frees the single-flight flag, so a fetch begun
 * before it finds its number outdated and leaves the state alone.
 */
#include "features/weather/application/weather_controller.h"

#include <exception>

#include "core/time/time_providers.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"

namespace orvanta::weather {

WeatherState WeatherController::build(state::Ref ref) {
  ++buildCount_;
  // An outdated fetch returns without clearing this flag, so without the reset here the new place
  // could not be fetched.
  fetchRunning_ = false;
  const WeatherLocation place = ref.watch(weatherLocationProvider);
  const auto repository = ref.watch(weatherRepositoryProvider);
  backendConfigured_ = repository->backendConfigured();
  return WeatherState{repository->loadCached(place), WeatherStatus::idle};
}

QCoro::Task<void> WeatherController::refresh() {
  const auto alive = aliveToken();
  const std::uint64_t generation = buildCount_;
  if (fetchRunning_) co_return;
  const WeatherState current = state();
  if (!backendConfigured_) co_return;

  // Data received at 12:00:00 is still fresh at 12:00:59 and is fetched again from 12:01:00.
  const Instant now = ref().read(clockProvider)->now();
  // A clock set back makes the age negative: that counts as fresh too.
  if (current.status != WeatherStatus::failed && current.data && now - current.data->receivedAt < kFreshFor) {
    if (current.status != WeatherStatus::ok) setState(current.withStatus(WeatherStatus::ok));
    co_return;
  }

  fetchRunning_ = true;
  const WeatherLocation place = ref().read(weatherLocationProvider);
  const auto repository = ref().read(weatherRepositoryProvider);
  const auto report = ref().read(weatherFailureReporterProvider);
  setState(current.withStatus(WeatherStatus::loading));

  WeatherFetchResult result;
  std::exception_ptr unexpected;
  try {
    auto fetch = repository->fetchWithStatus(place);
    result = co_await std::move(fetch);
  } catch (...) {
    unexpected = std::current_exception();
  }

  // The order matters: buildCount_ is a member and may be read only once the token shows that the
  // controller still exists.
  if (!alive || buildCount_ != generation) {
    // Disposed, or rebuilt for another place: the state is not this fetch's.
    if (unexpected) std::rethrow_exception(unexpected);
    co_return;
  }
  fetchRunning_ = false;
  if (unexpected) {
    // Left at loading, the card would spin until the next refresh.
    setState(state().withStatus(WeatherStatus::failed));
    std::rethrow_exception(unexpected);
  }
  if (!result.data) {
    const WeatherState held = state();
    // A result with neither data nor a named failure is reported as a connection failure.
    report(WeatherFetchFailedReport{held.data.has_value(), result.failure.value_or(WeatherFetchFailure::connection),
                                    result.statusCode});
    setState(held.withStatus(WeatherStatus::failed));
    co_return;
  }
  setState(WeatherState{std::move(result.data), WeatherStatus::ok});
}

}  // namespace orvanta::weather
