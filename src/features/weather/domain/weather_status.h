#pragma once

#include <string_view>

namespace orvanta::weather {

// The fetch status kept beside the weather of the current place.
enum class WeatherStatus {
  idle,  // nothing asked since the place was set
  loading,
  ok,
  failed,
};

// Why a fetch failed; its name is the "reason" of the failure report.
enum class WeatherFetchFailure { timeout, http, connection, invalidResponse };

constexpr std::string_view nameOf(WeatherStatus status) {
  switch (status) {
    case WeatherStatus::idle: return "idle";
    case WeatherStatus::loading: return "loading";
    case WeatherStatus::ok: return "ok";
    case WeatherStatus::failed: return "failed";
  }
  return "idle";
}

constexpr std::string_view nameOf(WeatherFetchFailure failure) {
  switch (failure) {
    case WeatherFetchFailure::timeout: return "timeout";
    case WeatherFetchFailure::http: return "http";
    case WeatherFetchFailure::connection: return "connection";
    case WeatherFetchFailure::invalidResponse: return "invalidResponse";
  }
  return "timeout";
}

}  // namespace orvanta::weather
