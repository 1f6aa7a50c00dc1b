// Stored and restored prayer alerts: any text must read without a crash, and
// whatever reads must write back and read again to the same alert.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "features/prayer/domain/prayer_alert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Json = nlohmann::ordered_json;
  const Json json = Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (!json.is_object()) return 0;
  for (const auto& [name, member] : json.items()) {
    const auto alert = orvanta::PrayerAlert::tryFromJson(member);
    if (!alert) continue;
    if (orvanta::PrayerAlert::fromJson(alert->toJson()) != *alert) std::abort();
  }
  return 0;
}
