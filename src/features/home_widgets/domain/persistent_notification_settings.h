#pragma once
// What the persistent notification shows and how it looks. Stored as JSON
// under "notifications.persistent.v1"; read leniently (defaults for missing
// or mistyped values, clamps for ranges) except for a colour number that
// cannot be a colour, which fails the whole read.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

inline constexpr std::string_view kPersistentNotificationKey = "notifications.persistent.v1";

// A colour value that is a number but not an ARGB colour (not finite, or
// outside 0..0xFFFFFFFF).
class PersistentNotificationColorError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct PersistentNotificationSettings {
  bool enabled = false;
  bool otherDates = true;
  bool dayBadge = true;
  bool weather = false;
  bool prayers = true;
  bool remaining = true;
  bool occasions = false;
  bool scorpio = false;
  bool virtue = true;
  double dateFontScale = 1.0;
  double prayerFontScale = 1.0;
  double dayNumberScale = 1.0;
  std::uint32_t primaryDateColor = 0xFFF5F7FA;
  std::uint32_t secondaryDateColor = 0xFF33A6A4;
  std::uint32_t infoColor = 0xFF33A6A4;

  bool operator==(const PersistentNotificationSettings&) const = default;

  // Throws PersistentNotificationColorError for a colour that is a number but
  // no colour; any other value reads by the lenient rules (a non-object reads
  // as an empty object).
  static PersistentNotificationSettings fromJson(const nlohmann::ordered_json& json);
  static std::optional<PersistentNotificationSettings> tryFromJson(const nlohmann::ordered_json& json);
  // Stored text to settings: missing, unparsable or non-object text and a
  // failed read all give the defaults.
  static PersistentNotificationSettings fromStoredText(const std::optional<std::string>& text);

  // Keys in their fixed order.
  nlohmann::ordered_json toJson() const;
  std::string toJsonText() const;
  // These settings with one JSON key replaced, read back with fromJson (so
  // it throws like fromJson for a value that is no colour).
  PersistentNotificationSettings withValue(const std::string& key, const nlohmann::ordered_json& value) const;
};

}  // namespace orvanta
