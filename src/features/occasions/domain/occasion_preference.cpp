/*
 * Keeps the user's choices per occasion in an insertion-ordered list and converts them to and from
 * stored text. Reading splits a text at its colons, parses the parts as integers and checks them,
 * then adds the entry through the same copying update that other callers use. That update replaces
 * duplicates and drops empty preferences, so ids stay unique in the list.
 */
#include "features/occasions/domain/occasion_preference.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace orvanta {

namespace {

// A decimal integer with an optional leading "-", nothing else.
std::optional<long long> parseInteger(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Overflow sets ec, and trailing characters leave ptr short of the end, so "12a" is refused
  // rather than read as 12.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::vector<std::optional<long long>> splitIntegers(std::string_view text) {
  std::vector<std::optional<long long>> parts;
  for (;;) {
    const auto colon = text.find(':');
    // Empty parts are kept as absent values: "5::7" gives three parts and a trailing colon adds
    // one more, so the caller's checks notice stray colons.
    parts.push_back(parseInteger(text.substr(0, colon)));
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  return parts;
}

std::optional<std::pair<long long, OccasionPreference>> parseEntry(std::string_view text) {
  const auto parts = splitIntegers(text);
  const bool allIntegers = std::all_of(parts.begin(), parts.end(), [](const auto& p) { return p.has_value(); });
  // The two-part form: "101:600" becomes followed with a reminder one day before at minute 600. It
  // takes positive ids only, while the four-part form below refuses just 0.
  if (parts.size() == 2 && allIntegers && *parts[0] > 0 && *parts[1] >= 0 && *parts[1] < OccasionAlert::kMinutesPerDay) {
    return std::make_pair(*parts[0], OccasionPreference{OccasionAlert{1, static_cast<int>(*parts[1])}, true});
  }
  if (parts.size() != 4 || !allIntegers || *parts[0] == 0) return std::nullopt;
  const long long days = *parts[2];
  const long long minutes = *parts[3];
  OccasionPreference preference;
  // An out-of-range pair, -1:-1 included, drops the reminder but not the entry: "101:1:400:600"
  // stays followed, whereas "101:0:400:600" is left empty and is refused below.
  if (days >= 0 && days <= OccasionAlert::kMaxDaysBefore && minutes >= 0 && minutes < OccasionAlert::kMinutesPerDay) {
    preference.alert = OccasionAlert{static_cast<int>(days), static_cast<int>(minutes)};
  }
  preference.followed = *parts[1] == 1;
  if (preference.isEmpty()) return std::nullopt;
  return std::make_pair(*parts[0], preference);
}

}  // namespace

// The pointer leads into this map's own storage, so it must not outlive the map or a change to it.
const OccasionPreference* OccasionPreferenceMap::find(long long id) const {
  for (const auto& [key, value] : entries_) {
    if (key == id) return &value;
  }
  return nullptr;
}

// This map is left as it was; the change is made in the returned copy, so the result must be used.
OccasionPreferenceMap OccasionPreferenceMap::with(long long id, const OccasionPreference& preference) const {
  OccasionPreferenceMap copy = *this;
  auto& entries = copy.entries_;
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == id; });
  if (preference.isEmpty()) {
    if (it != entries.end()) entries.erase(it);
  } else if (it != entries.end()) {
    it->second = preference;
  } else {
    entries.emplace_back(id, preference);
  }
  return copy;
}

OccasionPreferenceMap OccasionPreferenceMap::fromStoredList(const std::vector<std::string>& texts) {
  OccasionPreferenceMap map;
  for (const auto& text : texts) {
    if (const auto entry = parseEntry(text)) map = map.with(entry->first, entry->second);
  }
  return map;
}

std::vector<std::string> OccasionPreferenceMap::toStoredList() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [id, p] : entries_) {
    // -1 lies outside the range parseEntry accepts for days and minutes, so it reads back as no
    // reminder.
    out.push_back(std::to_string(id) + ":" + (p.followed ? "1" : "0") + ":" +
                  std::to_string(p.alert ? p.alert->daysBefore : -1) + ":" +
                  std::to_string(p.alert ? p.alert->minutes : -1));
  }
  return out;
}

}  // namespace orvanta
