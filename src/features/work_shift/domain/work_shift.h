#pragma once
// The work-shift rota: a cycle of shift kinds that repeats without end,
// forwards and backwards, from a start date; either one of the preset cycles
// or the user's own.
//
//   auto settings = WorkShiftSettings::tryDecode(storedText);   // never throws
//   if (!settings) settings = WorkShiftSettings::makeDefault();
//   const auto& cycle = (*settings)->activePattern();
//
// Settings are shared immutable objects without value equality: the
// controller tells a new state from the old one by identity only, so every
// accepted change writes the store again even when no field changed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/iso_dates.h"

namespace orvanta {

// In index order; the name is the kind's key in JSON.
enum class WorkShiftKind { day = 0, evening = 1, night = 2, rest = 3 };

inline constexpr WorkShiftKind kWorkShiftKinds[] = {WorkShiftKind::day, WorkShiftKind::evening, WorkShiftKind::night,
                                                    WorkShiftKind::rest};

// "day", "evening", "night", "rest".
std::string_view workShiftKindName(WorkShiftKind kind);
std::optional<WorkShiftKind> workShiftKindFromName(std::string_view name);

using WorkShiftPattern = std::vector<WorkShiftKind>;

struct WorkShiftPreset {
  std::string id;
  WorkShiftPattern pattern;
  friend bool operator==(const WorkShiftPreset&, const WorkShiftPreset&) = default;
};

// A maximal stretch of equal consecutive days of a cycle (count ≥ 1).
struct WorkShiftRun {
  WorkShiftKind kind;
  int count;
  friend bool operator==(const WorkShiftRun&, const WorkShiftRun&) = default;
};

struct WorkShiftPresets {
  static constexpr std::string_view kNoneId = "none";
  static constexpr std::string_view kCustomId = "custom";

  // "none" with an empty cycle, then the 44 presets in the order of the
  // preset list; built once per run.
  static const std::vector<WorkShiftPreset>& all();

  // Reads a run-length code ("d2r1" is day, day, rest); text between runs is
  // skipped, a count too large for 64 bits counts 0. Meant for the
  // catalogue's own ids only: counts are not bounded.
  static WorkShiftPattern parseSpec(std::string_view spec);

  // The catalogue entry with that id, else a preset made from a legacy id of
  // earlier versions, else nothing ("custom" included).
  static std::optional<WorkShiftPreset> byId(std::string_view id);

  // The id under which a stored id is used from now on: a legacy id becomes
  // the current preset with the same cycle when there is one; every other id
  // stays as it is.
  static std::string canonicalId(std::string_view id);

  // Runs do not wrap around the end of the cycle.
  static std::vector<WorkShiftRun> runsOf(const WorkShiftPattern& pattern);
};

// A stored value with a field of the wrong JSON type.
class WorkShiftTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored start date that is not a real "yyyy-MM-dd" day of the years 1..9999.
class WorkShiftFormatError : public std::runtime_error {
 public:
  WorkShiftFormatError() : std::runtime_error("Invalid work shift start date.") {}
};

class WorkShiftSettings;
using WorkShiftSettingsPtr = std::shared_ptr<const WorkShiftSettings>;

class WorkShiftSettings {
 public:
  // The longest custom cycle kept: its first days when a stored or given one
  // is longer. A rota repeats, and a cycle longer than a leap year is a
  // calendar rather than a rota (the longest preset has 30 days); the
  // settings screen lists one row per day, so an unbounded cycle from a
  // backup or a hand-edited store would make it build without end.
  static constexpr std::size_t kMaxCustomDays = 366;

  // Prefer make(): settings travel as shared immutable objects. Both keep
  // the first kMaxCustomDays of a longer custom cycle.
  WorkShiftSettings(bool enabled, std::optional<std::string> startDateIso, std::string presetId,
                    WorkShiftPattern customPattern);

  static WorkShiftSettingsPtr make(bool enabled, std::optional<std::string> startDateIso, std::string presetId,
                                   WorkShiftPattern customPattern);
  // Enabled, no start date, "none", one day shift.
  static WorkShiftSettingsPtr makeDefault();

  bool enabled() const { return enabled_; }
  // Absent when no start date was ever chosen.
  const std::optional<std::string>& startDateIso() const { return startDateIso_; }
  const std::string& presetId() const { return presetId_; }
  // The user's own cycle; kept while a preset is in use.
  const WorkShiftPattern& customPattern() const { return customPattern_; }

  // startDateIso read as a day; absent when absent or not a real date.
  std::optional<IsoDay> startDate() const { return startDate_; }
  bool isConfigured() const { return startDate_.has_value(); }
  // The cycle in use: the custom one, the preset's, or empty ("none" and
  // ids that name no preset).
  const WorkShiftPattern& activePattern() const { return activePattern_; }

  // New objects with one field replaced; an absent start date clears it.
  WorkShiftSettingsPtr withEnabled(bool value) const;
  WorkShiftSettingsPtr withStartDateIso(std::optional<std::string> value) const;
  WorkShiftSettingsPtr withPresetId(std::string value) const;
  WorkShiftSettingsPtr withCustomPattern(WorkShiftPattern value) const;

  // Keys in this order: enabled, startDateIso (null when absent), presetId,
  // customPattern (kind names).
  nlohmann::ordered_json toJson() const;
  // The compact stored text of toJson().
  std::string toStoredText() const;

  // Missing or null fields take their defaults; presetId goes through
  // canonicalId; unknown pattern entries are skipped, reading stops after
  // kMaxCustomDays kinds, and an empty pattern is one day shift. Throws WorkShiftTypeError for a field of the wrong type
  // and WorkShiftFormatError for a start date that is not a real day.
  static WorkShiftSettingsPtr fromJson(const nlohmann::ordered_json& json);
  // The one decoder of the stored text: nothing for text that is not a JSON
  // object or that fromJson refuses. Never throws.
  static WorkShiftSettingsPtr tryDecode(std::string_view text);
  // The same for a JSON value of any kind: only a text is decoded.
  static WorkShiftSettingsPtr tryDecodeValue(const nlohmann::ordered_json& value);

  // Accepts exactly "yyyy-MM-dd" naming a real Gregorian day of the years
  // 1..9999.
  static std::optional<IsoDay> parseStartDate(std::string_view text);

 private:
  bool enabled_;
  std::optional<std::string> startDateIso_;
  std::string presetId_;
  WorkShiftPattern customPattern_;
  std::optional<IsoDay> startDate_;
  WorkShiftPattern activePattern_;
};

}  // namespace orvanta
