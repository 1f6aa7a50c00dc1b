#include "features/home_widgets/domain/persistent_notification_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "features/home_widgets/domain/json_numbers.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;
using json_numbers::member;
using json_numbers::onlyIfTrue;
using json_numbers::onUnlessFalse;

// The integer part of a colour number; absent when the value is no number.
// A number that cannot be an ARGB colour throws: taking its integer part
// would wrap or fail, and a wrapped colour would silently show another one.
std::optional<std::uint32_t> colorOf(const Json& value, const char* key) {
  if (!value.is_number()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > 0xFFFFFFFFull) throw PersistentNotificationColorError(std::string(key) + " is not a colour");
    return static_cast<std::uint32_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < 0 || n > 0xFFFFFFFFll) throw PersistentNotificationColorError(std::string(key) + " is not a colour");
    return static_cast<std::uint32_t>(n);
  }
  const double x = value.get<double>();
  if (!std::isfinite(x) || x < 0.0 || x > 4294967295.0) {
    throw PersistentNotificationColorError(std::string(key) + " is not a colour");
  }
  return static_cast<std::uint32_t>(std::trunc(x));
}

}  // namespace

PersistentNotificationSettings PersistentNotificationSettings::fromJson(const Json& json) {
  PersistentNotificationSettings s;
  s.enabled = onlyIfTrue(member(json, "enabled"));
  s.weather = onlyIfTrue(member(json, "weather"));
  s.occasions = onlyIfTrue(member(json, "occasions"));
  s.scorpio = onlyIfTrue(member(json, "scorpio"));
  s.otherDates = onUnlessFalse(member(json, "otherDates"));
  s.dayBadge = onUnlessFalse(member(json, "dayBadge"));
  s.prayers = onUnlessFalse(member(json, "prayers"));
  s.remaining = onUnlessFalse(member(json, "remaining"));
  s.virtue = onUnlessFalse(member(json, "virtue"));
  s.dayNumberScale = json_numbers::clamped(member(json, "dayNumberScale"), 0.85, 1.6, 1.0);
  // Non-finite sizes ("1e999" reads as infinity) would clamp to an edge the
  // user never chose: they take the default like any other bad value.
  s.dateFontScale = json_numbers::clamped(member(json, "dateFontScale"), 0.8, 1.6, 1.0);
  s.prayerFontScale = json_numbers::clamped(member(json, "prayerFontScale"), 0.8, 1.6, 1.0);
  s.primaryDateColor = colorOf(member(json, "primaryDateColor"), "primaryDateColor").value_or(0xFFF5F7FA);
  const auto secondary = colorOf(member(json, "secondaryDateColor"), "secondaryDateColor");
  s.secondaryDateColor = secondary.value_or(0xFF33A6A4);
  // Settings stored before the information colour existed keep their
  // information lines in the secondary colour.
  s.infoColor = colorOf(member(json, "infoColor"), "infoColor").value_or(s.secondaryDateColor);
  return s;
}

std::optional<PersistentNotificationSettings> PersistentNotificationSettings::tryFromJson(const Json& json) {
  try {
    return fromJson(json);
  } catch (const PersistentNotificationColorError&) {
    return std::nullopt;
  }
}

PersistentNotificationSettings PersistentNotificationSettings::fromStoredText(const std::optional<std::string>& text) {
  const Json json = Json::parse(text.value_or("{}"), nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return {};
  return tryFromJson(json).value_or(PersistentNotificationSettings{});
}

Json PersistentNotificationSettings::toJson() const {
  Json json = Json::object();
  json["enabled"] = enabled;
  json["otherDates"] = otherDates;
  json["dayBadge"] = dayBadge;
  json["weather"] = weather;
  json["prayers"] = prayers;
  json["remaining"] = remaining;
  json["occasions"] = occasions;
  json["scorpio"] = scorpio;
  json["virtue"] = virtue;
  json["dateFontScale"] = dateFontScale;
  json["dayNumberScale"] = dayNumberScale;
  json["prayerFontScale"] = prayerFontScale;
  json["primaryDateColor"] = primaryDateColor;
  json["secondaryDateColor"] = secondaryDateColor;
  json["infoColor"] = infoColor;
  return json;
}

std::string PersistentNotificationSettings::toJsonText() const { return toJson().dump(); }

PersistentNotificationSettings PersistentNotificationSettings::withValue(const std::string& key,
                                                                         const Json& value) const {
  Json json = toJson();
  json[key] = value;
  return fromJson(json);
}

}  // namespace orvanta
