/*
 * Decides which keys a backup may carry and turns collected values into the JSON text and back.
 * Encoding filters the entries by key and writes one section for preferences and one for widgets.
 * Parsing checks length, nesting and syntax, header, sections and finally the work-shift rule, and
 * gives up at the first failure. Both directions use the same key filters, so an entry outside
 * them is neither written nor read back.
 */
#include "features/backup/domain/user_backup.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "features/work_shift/domain/work_shift.h"

namespace orvanta::UserBackup {

namespace {

using Json = nlohmann::ordered_json;

// These match in full: "adhan.catalog.x" is not covered by "adhan.catalog".
constexpr std::array<std::string_view, 4> kAllowedKeys = {"weather.location.v1", "weather.recentLocations.v1",
                                                          "adhan.catalog", "calendar.followedOccasions"};
// The closing dot is part of each prefix, so a key such as "settingsBackup" does not pass as
// "settings.".
constexpr std::array<std::string_view, 5> kAllowedPrefixes = {"settings.", "prayer.", "work_shift.", "reminders.",
                                                              "notifications.persistent."};
constexpr std::array<std::string_view, 2> kWidgetKeys = {"weatherRefreshMinutes", "weatherRefreshPeriod"};
constexpr std::array<std::string_view, 2> kWidgetPrefixes = {"config.", "template."};

template <std::size_t K, std::size_t P>
bool matches(std::string_view key, const std::array<std::string_view, K>& exact,
             const std::array<std::string_view, P>& prefixes) {
  for (auto candidate : exact) {
    if (key == candidate) return true;
  }
  for (auto prefix : prefixes) {
    // A key shorter than the prefix gives a shorter substr, which compares unequal, so no length
    // check is needed.
    if (key.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

// The length a text has in UTF-16 code units: four-byte sequences count
// twice, continuation bytes not at all.
std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) == 0x80) continue;
    // Lead bytes from 0xF0 start code points above U+FFFF, which UTF-16 stores as a surrogate
    // pair. "aé😀" has 7 bytes and counts 1 + 1 + 2 = 4 units.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// A section of the file: absent or null is empty; anything but an object,
// or an accepted member whose value does not parse, is invalid.
template <class Filter>
std::optional<StoredValues> readSection(const Json& file, const char* name, Filter accepts) {
  const auto it = file.find(name);
  if (it == file.end() || it->is_null()) return StoredValues{};
  if (!it->is_object()) return std::nullopt;
  StoredValues values;
  for (const auto& [key, member] : it->items()) {
    // Filtering comes before parsing, so an unknown key with a malformed value is skipped and does
    // not fail the file.
    if (!accepts(key)) continue;
    auto value = StoredValue::parse(member);
    if (!value) return std::nullopt;
    values.emplace_back(key, std::move(*value));
  }
  return values;
}

std::string isoUtc(std::chrono::system_clock::time_point at) {
  using namespace std::chrono;
  // floor rounds towards the past, which keeps the time of day non-negative before 1970 too: -1 ms
  // falls on 1969-12-31 at 23:59:59.999.
  const auto ms = floor<milliseconds>(at);
  const auto day = floor<days>(ms);
  const year_month_day date(day);
  const hh_mm_ss time(ms - day);
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()), int(time.subseconds().count()));
  return text.data();
}

}  // namespace

bool allowed(std::string_view key) { return matches(key, kAllowedKeys, kAllowedPrefixes); }

bool widgetAllowed(std::string_view key) { return matches(key, kWidgetKeys, kWidgetPrefixes); }

bool compatible(const StoredValues& preferences) {
  for (const auto& [key, value] : preferences) {
    if (key != kWorkShiftKey) continue;
    const auto* text = std::get_if<std::string>(&value.value());
    if (!text || !WorkShiftSettings::tryDecode(*text)) return false;
  }
  return true;
}

std::string encode(const StoredValues& preferences, const StoredValues& widgets,
                   std::chrono::system_clock::time_point exportedAt) {
  Json file = Json::object();
  file["format"] = 1;
  file["app"] = "orvanta";
  file["exportedAt"] = isoUtc(exportedAt);
  // ordered_json keeps its members in a vector, so adding "widgets" below may move this section;
  // `prefs` must not be used after that.
  Json& prefs = file["preferences"] = Json::object();
  for (const auto& [key, value] : preferences) {
    if (allowed(key)) prefs[key] = value.toJson();
  }
  Json& widgetSection = file["widgets"] = Json::object();
  for (const auto& [key, value] : widgets) {
    if (widgetAllowed(key)) widgetSection[key] = value.toJson();
  }
  // Stored texts that are not UTF-8 are written with replacement characters
  // rather than failing the whole backup.
  return file.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<UserBackupFile> tryParse(std::string_view text) {
  // The byte count bounds the UTF-16 length from above: only long texts need
  // counting.
  if (text.size() > kMaxTextLength && utf16Length(text) > kMaxTextLength) return std::nullopt;
  bool tooDeep = false;
  // The parser checks UTF-8 strictly (ill-formed bytes and lone surrogates
  // are errors); deeper containers are discarded and fail the file.
  const Json::parser_callback_t depthLimit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
    // The outermost container arrives with depth 0, so sixteen nested containers pass (depths 0 to
    // 15) and the seventeenth is refused.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxNestingDepth) {
      // The flag is needed because a discarded inner container simply drops out of its parent,
      // leaving a document that would otherwise look valid.
      tooDeep = true;
      return false;
    }
    return true;
  };
  const Json file = Json::parse(text.begin(), text.end(), depthLimit, /*allow_exceptions=*/false);
  if (tooDeep || file.is_discarded() || !file.is_object()) return std::nullopt;
  const auto format = file.find("format");
  const auto app = file.find("app");
  // Compared as a double, so 1 and 1.0 are both accepted.
  if (format == file.end() || !format->is_number() || format->get<double>() != 1.0) return std::nullopt;
  if (app == file.end() || !app->is_string() || app->get_ref<const std::string&>() != "orvanta") return std::nullopt;
  auto preferences = readSection(file, "preferences", allowed);
  if (!preferences) return std::nullopt;
  auto widgets = readSection(file, "widgets", widgetAllowed);
  if (!widgets) return std::nullopt;
  // Refusing a bad rota here stops a restore before the screen asks for confirmation;
  // UserBackup::apply() repeats the check for itself before it writes.
  if (!compatible(*preferences)) return std::nullopt;
  return UserBackupFile{std::move(*preferences), std::move(*widgets)};
}

}  // namespace orvanta::UserBackup
