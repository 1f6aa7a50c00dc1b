#pragma once
// Shared by the city picker's tests: a small catalogue (two provinces,
// Iraq, Germany) and a playback platform whose status map the test sets.
#include <stdexcept>

#include <QVariantMap>

#include "features/prayer/platform/audio_policy_platform.h"

namespace orvanta::weather::testing {

inline constexpr const char* kPickerCatalog = R"({
  "countries": [{"code": "IR", "names": {"en": "Iran"}}, {"code": "IQ", "names": {"en": "Iraq"}},
                {"code": "DE", "names": {"en": "Germany"}}],
  "regions": [{"code": "IR-THR", "names": {"en": "Tehran"}}, {"code": "IR-FRS", "names": {"en": "Fars"}}],
  "cities": [
    {"c": "IR", "a1": "IR-THR", "lat": 35.6944, "lon": 51.4215, "tz": "Asia/Tehran", "names": {"en": "Tehran"}},
    {"c": "IR", "a1": "IR-FRS", "lat": 29.61, "lon": 52.53, "tz": "Asia/Tehran", "names": {"en": "Shiraz"}},
    {"c": "IQ", "lat": 33.31, "lon": 44.36, "tz": "Asia/Baghdad", "names": {"en": "Baghdad"}},
    {"c": "DE", "lat": 52.52, "lon": 13.40, "tz": "Europe/Berlin", "names": {"en": "Berlin"}}
  ]})";

// The status map a test wants the platform to report (or an error).
class ScriptedPolicy final : public AudioPolicyPlatform {
 public:
  ScriptedPolicy() : AudioPolicyPlatform(nullptr) {}
  QVariantMap answer;
  bool fails = false;
  QVariantMap status() const override {
    if (fails) throw std::runtime_error("no status");
    return answer;
  }
};

}  // namespace orvanta::weather::testing
