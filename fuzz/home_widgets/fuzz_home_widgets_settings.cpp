// Widget configurations and persistent-notification settings from any text:
// reading never crashes or lets an exception escape, a read result keeps the
// invariants, and writing it back reads to the same value and the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "features/home_widgets/domain/home_widget_config.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"

namespace {

using Json = nlohmann::ordered_json;

void check(bool ok) {
  if (!ok) std::abort();
}

bool inRange(double x, double lo, double hi) { return std::isfinite(x) && x >= lo && x <= hi; }

void config(const Json& json) {
  using orvanta::HomeWidgetConfig;
  const HomeWidgetConfig first = HomeWidgetConfig::fromJson(json);
  check(orvanta::findWidgetPalette(first.palette) != nullptr);
  check(inRange(first.fontScale, 0.85, 1.6) && inRange(first.dayNumberScale, 0.85, 1.6) &&
        inRange(first.prayerTimeScale, 0.85, 1.6) && inRange(first.opacity, 0.0, 1.0));
  check(first.dateLayoutMigrated);
  check(HomeWidgetConfig::normalizeRefresh(first.refreshMinutes) == first.refreshMinutes);
  check(!first.airCity.name.empty() && !first.airCity.state.empty());
  const Json written = first.toJson();
  const HomeWidgetConfig second = HomeWidgetConfig::fromJson(written);
  // Only air kinds carry their city; the others read back the default one.
  if (orvanta::isAirQuality(first.kind)) {
    check(second == first);
  } else {
    check(second.toJson() == written);
  }
  check(HomeWidgetConfig::fromJson(Json::parse(written.dump())).toJson() == written);
}

void persistent(const Json& json) {
  using orvanta::PersistentNotificationSettings;
  const auto first = PersistentNotificationSettings::tryFromJson(json);
  if (!first) return;
  check(inRange(first->dateFontScale, 0.8, 1.6) && inRange(first->prayerFontScale, 0.8, 1.6) &&
        inRange(first->dayNumberScale, 0.85, 1.6));
  const std::string text = first->toJsonText();
  const PersistentNotificationSettings second = PersistentNotificationSettings::fromStoredText(text);
  check(second == *first);
  check(second.toJsonText() == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    (void)orvanta::PersistentNotificationSettings::fromStoredText(text);
    return 0;
  }
  config(json);
  persistent(json);
  (void)orvanta::PersistentNotificationSettings::fromStoredText(text);
  return 0;
}
