/*
 * Holds the rota's rules: the preset catalogue and its run-length codes, the settings value and
 * its JSON form. Settings are built through make, whose constructor derives the parsed start date
 * and the active cycle, so each changed copy derives them again. Stored text returns through
 * tryDecode and fromJson, which refuse a wrongly typed field or an impossible date as a whole but
 * skip unknown entries of the custom cycle.
 */
#include "features/work_shift/domain/work_shift.h"

#include <array>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// The presets in the order of the preset list; each id is its own cycle's
// run-length code.
constexpr std::array<std::string_view, 44> kPresetIds = {
    "d1r3",         "d1r2",     "d1r1",         "d1e1n1r2",     "d1n1r2", "d1n1r1",   "d2r2n2r2", "d2r2",
    "d2r1e2r1n2r3", "d2r1e2r1n2r1", "d2r1n2r3", "d2r1",         "d2e2r2", "d2e2n2r4", "d2e2n2r2", "d2n2r4",
    "d2n2r2",       "d2e2r1n2r1", "d3r3n3r3", "d3r3",         "d3r2e3r1", "d3r1e3r1n3r1", "d3e3r3", "d3e3n3r3",
    "d4r4",         "d4r3",     "d4r2",         "d4n4r4",       "d4r1e4r1n4r2", "d4r1e4r1", "d4e4n4r4", "d5r2e5r2",
    "d5r2",         "d6r1e6r1", "d7r7",         "d7n7r7",       "d12r4",  "d22r8",    "d14r14",   "e3d3n3r3",
    "n1r1",         "n2r2",     "n3r2d3r2e3r2", "n4r1e4r1d4r2",
};

// Unlike the presets above, the id is not a code, so the cycle is spelled out in spec.
struct LegacyPreset {
  std::string_view id;
  std::string_view spec;
};

// Ids written by earlier versions, still read.
constexpr std::array<LegacyPreset, 7> kLegacyPresets = {{
    {"day_rest_rest", "d1r2"},
    {"evening_rest_rest", "e1r2"},
    {"night_rest_rest", "n1r2"},
    {"day_rest", "d1r1"},
    {"night_rest", "n1r1"},
    {"day_evening_night_rest_rest", "d1e1n1r2"},
    {"day_night_rest_rest", "d1n1r2"},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<WorkShiftKind> kindOfLetter(char c) {
  switch (c) {
    case 'd': return WorkShiftKind::day;
    case 'e': return WorkShiftKind::evening;
    case 'n': return WorkShiftKind::night;
    case 'r': return WorkShiftKind::rest;
    default: return std::nullopt;
  }
}

// The custom id takes the user's own cycle; an unknown id gives an empty one.
WorkShiftPattern patternOfPreset(const std::string& presetId, const WorkShiftPattern& custom) {
  if (presetId == WorkShiftPresets::kCustomId) return custom;
  auto preset = WorkShiftPresets::byId(presetId);
  return preset ? std::move(preset->pattern) : WorkShiftPattern{};
}

// A text, or nothing for missing and null; any other kind is a type error.
std::optional<std::string> optionalText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw WorkShiftTypeError(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

// Cuts the tail of a cycle that is too long, keeping its first days.
WorkShiftPattern boundedCycle(WorkShiftPattern pattern) {
  if (pattern.size() > WorkShiftSettings::kMaxCustomDays) pattern.resize(WorkShiftSettings::kMaxCustomDays);
  return pattern;
}

WorkShiftPattern kindsOf(const Json& json) {
  const auto it = json.find("customPattern");
  WorkShiftPattern kinds;
  if (it != json.end() && it->is_array()) {
    for (const Json& item : *it) {
      // Counts accepted kinds, not items read, so skipped entries do not use up the limit.
      if (kinds.size() == WorkShiftSettings::kMaxCustomDays) break;
      if (!item.is_string()) continue;
      if (auto kind = workShiftKindFromName(item.get_ref<const std::string&>())) kinds.push_back(*kind);
    }
  }
  // A custom cycle read from JSON is never empty: a missing key, a non-array or a list without
  // known names gives one day shift. By contrast, ["day", 3, "rest"] gives day, rest.
  if (kinds.empty()) kinds.push_back(WorkShiftKind::day);
  return kinds;
}

// The month must be 1 to 12, as it indexes the table. Century years are leap only when divisible
// by 400: 2000 is, 1900 is not.
int daysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 29 : 28;
}

}  // namespace

std::string_view workShiftKindName(WorkShiftKind kind) {
  switch (kind) {
    case WorkShiftKind::day: return "day";
    case WorkShiftKind::evening: return "evening";
    case WorkShiftKind::night: return "night";
    case WorkShiftKind::rest: return "rest";
  }
  return "day";
}

std::optional<WorkShiftKind> workShiftKindFromName(std::string_view name) {
  // Searching through workShiftKindName keeps both directions on one set of names; the match is
  // exact, including case.
  for (WorkShiftKind kind : kWorkShiftKinds) {
    if (workShiftKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

const std::vector<WorkShiftPreset>& WorkShiftPresets::all() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The extra reserved place is for the "none" entry.
  static const std::vector<WorkShiftPreset> catalogue = [] {
    std::vector<WorkShiftPreset> list;
    list.reserve(kPresetIds.size() + 1);
    list.push_back({std::string(kNoneId), {}});
    for (std::string_view id : kPresetIds) list.push_back({std::string(id), parseSpec(id)});
    return list;
  }();
  return catalogue;
}

// Expands a run-length code into one entry per day: "d2r1" reads d with count 2, then r with count
// 1, giving day, day, rest.
WorkShiftPattern WorkShiftPresets::parseSpec(std::string_view spec) {
  WorkShiftPattern pattern;
  std::size_t i = 0;
  while (i < spec.size()) {
    const auto kind = kindOfLetter(spec[i]);
    // A character that does not start a run is skipped alone. In "x2d1" both x and 2 are passed
    // over, and d1 still gives one day.
    if (!kind || i + 1 >= spec.size() || !isDigit(spec[i + 1])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    std::uint64_t count = 0;
    bool fits = true;
    while (end < spec.size() && isDigit(spec[end])) {
      const auto digit = static_cast<std::uint64_t>(spec[end] - '0');
      // Tested before multiplying, so count * 10 + digit cannot pass the signed 64-bit maximum.
      // After a failure the remaining digits are still consumed, which drops the whole run and
      // resumes at the next letter.
      if (count > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - digit) / 10) fits = false;
      if (fits) count = count * 10 + digit;
      ++end;
    }
    if (fits) pattern.insert(pattern.end(), count, *kind);
    i = end;
  }
  return pattern;
}

std::optional<WorkShiftPreset> WorkShiftPresets::byId(std::string_view id) {
  for (const auto& preset : all()) {
    if (preset.id == id) return preset;
  }
  for (const auto& legacy : kLegacyPresets) {
    if (legacy.id == id) return WorkShiftPreset{std::string(legacy.id), parseSpec(legacy.spec)};
  }
  return std::nullopt;
}

// Maps an id to the first catalogue entry with the same cycle: "day_rest" expands to day, rest and
// becomes "d1r1". An id without a match is returned as it is; "evening_rest_rest" is one, since
// e1r2 is not in the catalogue.
std::string WorkShiftPresets::canonicalId(std::string_view id) {
  if (id == kNoneId || id == kCustomId) return std::string(id);
  const auto preset = byId(id);
  if (!preset) return std::string(id);
  for (const auto& entry : all()) {
    if (entry.pattern == preset->pattern) return entry.id;
  }
  return std::string(id);
}

// Joins neighbouring equal days: day, day, rest gives day 2, rest 1. The end is not joined to the
// start, so day, rest, day stays three runs.
std::vector<WorkShiftRun> WorkShiftPresets::runsOf(const WorkShiftPattern& pattern) {
  std::vector<WorkShiftRun> runs;
  for (WorkShiftKind kind : pattern) {
    if (!runs.empty() && runs.back().kind == kind) {
      ++runs.back().count;
    } else {
      runs.push_back({kind, 1});
    }
  }
  return runs;
}

// The last two initialisers read members, not the parameters, which have been moved from by then.
// Members initialise in declaration order, so the start date text, the id and the custom cycle
// must be declared before the values derived from them.
WorkShiftSettings::WorkShiftSettings(bool enabled, std::optional<std::string> startDateIso, std::string presetId,
                                     WorkShiftPattern customPattern)
    : enabled_(enabled),
      startDateIso_(std::move(startDateIso)),
      presetId_(std::move(presetId)),
      customPattern_(boundedCycle(std::move(customPattern))),
      startDate_(startDateIso_ ? parseStartDate(*startDateIso_) : std::nullopt),
      activePattern_(patternOfPreset(presetId_, customPattern_)) {}

WorkShiftSettingsPtr WorkShiftSettings::make(bool enabled, std::optional<std::string> startDateIso,
                                             std::string presetId, WorkShiftPattern customPattern) {
  return std::make_shared<const WorkShiftSettings>(enabled, std::move(startDateIso), std::move(presetId),
                                                   std::move(customPattern));
}

WorkShiftSettingsPtr WorkShiftSettings::makeDefault() {
  return make(true, std::nullopt, std::string(WorkShiftPresets::kNoneId), {WorkShiftKind::day});
}

WorkShiftSettingsPtr WorkShiftSettings::withEnabled(bool value) const {
  return make(value, startDateIso_, presetId_, customPattern_);
}

WorkShiftSettingsPtr WorkShiftSettings::withStartDateIso(std::optional<std::string> value) const {
  return make(enabled_, std::move(value), presetId_, customPattern_);
}

WorkShiftSettingsPtr WorkShiftSettings::withPresetId(std::string value) const {
  return make(enabled_, startDateIso_, std::move(value), customPattern_);
}

WorkShiftSettingsPtr WorkShiftSettings::withCustomPattern(WorkShiftPattern value) const {
  return make(enabled_, startDateIso_, presetId_, std::move(value));
}

// Writes only the chosen values, not the derived date and active cycle. ordered_json keeps
// insertion order, so the order of these assignments is the order in the stored text.
nlohmann::ordered_json WorkShiftSettings::toJson() const {
  Json pattern = Json::array();
  for (WorkShiftKind kind : customPattern_) pattern.push_back(std::string(workShiftKindName(kind)));
  Json json = Json::object();
  json["enabled"] = enabled_;
  json["startDateIso"] = startDateIso_ ? Json(*startDateIso_) : Json(nullptr);
  json["presetId"] = presetId_;
  json["customPattern"] = std::move(pattern);
  return json;
}

std::string WorkShiftSettings::toStoredText() const { return toJson().dump(); }

WorkShiftSettingsPtr WorkShiftSettings::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw WorkShiftTypeError("work shift settings must be a JSON object");
  const auto presetId = optionalText(json, "presetId");
  // Older ids are replaced while reading, so the next save writes the current form. A missing id
  // means "none".
  const std::string canonical = WorkShiftPresets::canonicalId(presetId.value_or(std::string(WorkShiftPresets::kNoneId)));
  auto startDateIso = optionalText(json, "startDateIso");
  if (startDateIso && !parseStartDate(*startDateIso)) throw WorkShiftFormatError();
  bool enabled = true;
  // Missing and null both leave the rota enabled; only another type is refused.
  if (const auto it = json.find("enabled"); it != json.end() && !it->is_null()) {
    if (!it->is_boolean()) throw WorkShiftTypeError("\"enabled\" must be a bool");
    enabled = it->get<bool>();
  }
  return make(enabled, std::move(startDateIso), canonical, kindsOf(json));
}

WorkShiftSettingsPtr WorkShiftSettings::tryDecode(std::string_view text) {
  try {
    // With false as the last argument, malformed text yields a discarded value instead of an
    // exception, and the object test below turns it into null.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object()) return nullptr;
    return fromJson(json);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Accepts the settings as JSON text inside a JSON string; an object placed there directly gives
// null.
WorkShiftSettingsPtr WorkShiftSettings::tryDecodeValue(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return nullptr;
  return tryDecode(value.get_ref<const std::string&>());
}

std::optional<IsoDay> WorkShiftSettings::parseStartDate(std::string_view text) {
  // Fixes the length first, so every index below is in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(text[i])) return std::nullopt;
  }
  const auto number = [&](std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  // The month is checked before daysInMonth uses it. "2024-02-29" passes, while "2023-02-29" and
  // year 0000 are refused.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  return IsoDates::of(year, month, day);
}

}  // namespace orvanta
