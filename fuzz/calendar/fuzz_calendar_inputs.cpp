// Stored and fed calendar inputs: ISO day texts, month offsets from the
// occasions feed and stored repetition rules. Errors the types define are
// expected; crashes, undefined behaviour and hangs are not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/calendar_errors.h"
#include "core/recurrence/recurrence_engine.h"

using namespace orvanta;

// The bytes are read twice, once as an ISO day and once as JSON, and both results drive one
// converter. That converter serves the conversions first and the recurrence rule last, so offsets
// in the input also reach the rule.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto day = IsoDates::tryParse(text);

  // With exceptions turned off, broken text gives a discarded value, which ends the run after the
  // day parse has been exercised.
  const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;

  CalendarConverter converter;
  if (json.is_object() && json.contains("offsets")) {
    const auto integer = [&](const char* key) -> std::optional<int> {
      auto it = json.find(key);
      if (it == json.end() || !it->is_number_integer()) return std::nullopt;
      // Clamping comes before the narrowing cast: 3000000000 becomes 200000 instead of wrapping in
      // int.
      return static_cast<int>(std::clamp<long long>(it->get<long long>(), -200000, 200000));
    };
    const int dayOffset = integer("dayOffset").value_or(0);
    const std::optional<int> manual = integer("manual");
    try {
      converter = CalendarConverter(HijriMonthTable::iranOfficial(), dayOffset,
                                    HijriMonthOffsets::fromJson(json["offsets"]), manual);
    } catch (const CalendarRangeError&) {
      // Refused offsets end the input here, so neither the conversions nor the rule run on it.
      return 0;
    }
  }
  for (CalendarSystem system : kCalendarSystems) {
    // The try sits inside the loop, so a range error in one calendar system still lets the next be
    // tested.
    try {
      const auto converted = converter.fromIsoDate(day.value_or(IsoDates::of(2025, 3, 2)), system);
      converter.toIsoDate(converted.date);
      converter.monthLength(system, converted.date.year(), converted.date.month());
    } catch (const CalendarRangeError&) {
    }
  }

  if (json.is_object() && json.contains("rule")) {
    if (auto rule = RecurrenceRule::tryFromJson(json["rule"])) {
      try {
        RecurrenceEngine::occurrences(*rule, converter, day.value_or(IsoDates::of(2024, 1, 1)), 20);
      } catch (const CalendarArgumentError&) {
      } catch (const CalendarRangeError&) {
      }
    }
  }
  return 0;
}
