/*
 * Names, checks and stores recurrence rules. Two tables pair the enum values with their stored
 * names and serve lookups in both directions. fromJson() checks the form of the data but not its
 * ranges, so a rule it returns can still be invalid until validate() has passed it. toJson()
 * writes null for an absent end day or count, and fromJson() reads that null back as absent.
 */
#include "core/recurrence/recurrence_rule.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"

namespace orvanta {

namespace {
// These names are written into stored rules, so renaming one makes rules saved under the old name
// unreadable. A new enum value needs a row here, or it would be stored as "once".
constexpr std::array<std::pair<RecurrenceFrequency, std::string_view>, 5> kFrequencies = {{
    {RecurrenceFrequency::once, "once"},
    {RecurrenceFrequency::daily, "daily"},
    {RecurrenceFrequency::weekly, "weekly"},
    {RecurrenceFrequency::monthlyByDay, "monthlyByDay"},
    {RecurrenceFrequency::yearly, "yearly"},
}};
constexpr std::array<std::pair<MissingDayPolicy, std::string_view>, 2> kPolicies = {{
    {MissingDayPolicy::skip, "skip"},
    {MissingDayPolicy::lastDayOfMonth, "lastDayOfMonth"},
}};
}  // namespace

std::string_view recurrenceFrequencyName(RecurrenceFrequency frequency) {
  for (const auto& [value, name] : kFrequencies) {
    if (value == frequency) return name;
  }
  // Reached only for a value without a row in the table.
  return "once";
}

// The match is exact, including case; an unknown name gives nothing rather than a default.
std::optional<RecurrenceFrequency> recurrenceFrequencyFromName(std::string_view name) {
  for (const auto& [value, text] : kFrequencies) {
    if (text == name) return value;
  }
  return std::nullopt;
}

std::string_view missingDayPolicyName(MissingDayPolicy policy) {
  for (const auto& [value, name] : kPolicies) {
    if (value == policy) return name;
  }
  return "lastDayOfMonth";
}

std::optional<MissingDayPolicy> missingDayPolicyFromName(std::string_view name) {
  for (const auto& [value, text] : kPolicies) {
    if (text == name) return value;
  }
  return std::nullopt;
}

// Collects every message instead of stopping at the first, so the order of the checks is the order
// of the messages.
std::vector<std::string> RecurrenceRule::validate(const CalendarConverter& converter) const {
  std::vector<std::string> errors;
  if (interval < 1 || interval > 999) errors.emplace_back("Interval must be between 1 and 999.");
  // An absent count means no limit and passes.
  if (count && *count < 1) errors.emplace_back("Count must be positive.");
  bool weekdaysValid = true;
  for (std::size_t i = 0; i < daysOfWeek.size(); ++i) {
    if (daysOfWeek[i] < 1 || daysOfWeek[i] > 7) weekdaysValid = false;
    // Searches only the entries before i, and finding an equal one means a duplicate. In {1, 3, 1}
    // the search at i = 2 finds the 1 at index 0. The shared flag keeps this to one message
    // however many entries are wrong.
    if (std::find(daysOfWeek.begin(), daysOfWeek.begin() + static_cast<std::ptrdiff_t>(i), daysOfWeek[i]) !=
        daysOfWeek.begin() + static_cast<std::ptrdiff_t>(i)) {
      weekdaysValid = false;
    }
  }
  if (!weekdaysValid) errors.emplace_back("Days of week must be distinct ISO weekdays (1-7).");
  if (frequency != RecurrenceFrequency::weekly && !daysOfWeek.empty()) {
    errors.emplace_back("Days of week are only valid for weekly recurrence.");
  }
  // Remembered because the order check below converts both dates, which is done only once both are
  // known to be valid.
  const bool startValid = converter.isValid(start);
  if (!startValid) errors.emplace_back("Start date is not a valid date.");
  // The two dates are compared as ISO days, so the order also holds when they are written in
  // different calendars. An end on the start day itself is accepted.
  if (until) {
    if (!converter.isValid(*until)) {
      errors.emplace_back("Until is not a valid date.");
    } else if (startValid && converter.toIsoDate(*until).date < converter.toIsoDate(start).date) {
      errors.emplace_back("Until must not be before the start date.");
    }
  }
  return errors;
}

// The ordered JSON type keeps the keys in the sequence written here.
nlohmann::ordered_json RecurrenceRule::toJson() const {
  using Json = nlohmann::ordered_json;
  return Json{{"frequency", std::string(recurrenceFrequencyName(frequency))},
              {"start", start.toJson()},
              {"interval", interval},
              {"daysOfWeek", daysOfWeek},
              {"missingDayPolicy", std::string(missingDayPolicyName(missingDayPolicy))},
              {"until", until ? until->toJson() : Json(nullptr)},
              {"count", count ? Json(*count) : Json(nullptr)}};
}

namespace {
int smallInteger(const nlohmann::ordered_json& value, const char* key) {
  // Numbers with a fraction part, such as 2.0, and numbers in quotes are refused too.
  if (!value.is_number_integer()) throw CalendarArgumentError(key, "must be an integer");
  const auto n = value.get<long long>();
  // Values beyond int cannot be valid for any field; keep them invalid
  // without wrapping around.
  constexpr long long kLimit = std::numeric_limits<int>::max();
  // A plain cast would turn an interval of 4294967297 into 1 and let it pass. Clamped, it becomes
  // 2147483647, which validate() rejects.
  return static_cast<int>(std::clamp<long long>(n, -kLimit, kLimit));
}
}  // namespace

RecurrenceRule RecurrenceRule::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw CalendarArgumentError("rule", "must be an object");
  // Starting values for the optional keys. The frequency and start given here never reach the
  // caller: both are replaced below, or the function throws.
  RecurrenceRule rule{RecurrenceFrequency::once, CalendarDate(CalendarSystem::gregorian, 1, 1, 1), 1, {},
                      MissingDayPolicy::lastDayOfMonth, std::nullopt, std::nullopt};

  auto frequency = json.find("frequency");
  // A null frequency fails here as well, because this key has no default.
  if (frequency == json.end() || !frequency->is_string()) throw CalendarArgumentError("frequency", "must be a name");
  auto parsedFrequency = recurrenceFrequencyFromName(frequency->get<std::string>());
  if (!parsedFrequency) throw CalendarArgumentError("frequency", "unknown frequency " + frequency->dump());
  rule.frequency = *parsedFrequency;

  auto start = json.find("start");
  if (start == json.end()) throw CalendarArgumentError("start", "is missing");
  rule.start = CalendarDate::fromJson(*start);

  // null reads as absent for the keys that have a default.
  if (auto interval = json.find("interval"); interval != json.end() && !interval->is_null()) {
    rule.interval = smallInteger(*interval, "interval");
  }

  if (auto days = json.find("daysOfWeek"); days != json.end() && !days->is_null()) {
    if (!days->is_array()) throw CalendarArgumentError("daysOfWeek", "must be a list of integers");
    // The order and any duplicates are kept; validate() judges them, along with the 1 to 7 range.
    for (const auto& day : *days) rule.daysOfWeek.push_back(smallInteger(day, "daysOfWeek"));
  }

  if (auto policy = json.find("missingDayPolicy"); policy != json.end() && !policy->is_null()) {
    if (!policy->is_string()) throw CalendarArgumentError("missingDayPolicy", "must be a name");
    auto parsed = missingDayPolicyFromName(policy->get<std::string>());
    if (!parsed) throw CalendarArgumentError("missingDayPolicy", "unknown policy " + policy->dump());
    rule.missingDayPolicy = *parsed;
  }

  // Without this key, or with null, the rule has no end day; the count below works the same way.
  if (auto until = json.find("until"); until != json.end() && !until->is_null()) {
    rule.until = CalendarDate::fromJson(*until);
  }
  if (auto count = json.find("count"); count != json.end() && !count->is_null()) {
    rule.count = smallInteger(*count, "count");
  }
  return rule;
}

// Turns any standard exception from fromJson() into an empty result, so the reason is lost. A rule
// that comes back has been parsed but not validated.
std::optional<RecurrenceRule> RecurrenceRule::tryFromJson(const nlohmann::ordered_json& json) {
  try {
    return fromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace orvanta
