/*
 * Checks the work-shift data model in two parts. The preset catalogue turns short specs into
 * cycles, splits cycles into runs and resolves older ids. The settings object reads and writes
 * JSON, with a throwing path through fromJson and a quiet one through tryDecode and
 * tryDecodeValue, which return nothing on an error. Settings draw on the catalogue for their
 * active cycle, unless the custom cycle is chosen.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/work_shift/domain/work_shift.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;
using K = WorkShiftKind;

constexpr K D = K::day, E = K::evening, N = K::night, R = K::rest;

// Builds a cycle from letters so that expected values stay readable. Any letter other than D, E or
// N counts as rest, so a typing error does not fail here.
WorkShiftPattern pattern(std::string_view letters) {
  WorkShiftPattern out;
  for (char c : letters) out.push_back(c == 'D' ? D : c == 'E' ? E : c == 'N' ? N : R);
  return out;
}

TEST(WorkShiftPresetCatalogue, HoldsNoneThenTheFortyFourDistinctCyclesInListOrder) {
  const auto& all = WorkShiftPresets::all();
  ASSERT_EQ(all.size(), 45u);
  EXPECT_EQ(all[0].id, "none");
  EXPECT_TRUE(all[0].pattern.empty());
  // A few rows of the table, by position, with their cycles written out.
  const std::vector<std::tuple<std::size_t, std::string, std::string>> rows = {
      {1, "d1r3", "DRRR"},
      {4, "d1e1n1r2", "DENRR"},
      {9, "d2r1e2r1n2r3", "DDREERNNRRR"},
      {29, "d4r1e4r1n4r2", "DDDDREEEERNNNNRR"},
      {37, "d12r4", "DDDDDDDDDDDDRRRR"},
      {38, "d22r8", std::string(22, 'D') + std::string(8, 'R')},
      {39, "d14r14", std::string(14, 'D') + std::string(14, 'R')},
      {40, "e3d3n3r3", "EEEDDDNNNRRR"},
      {44, "n4r1e4r1d4r2", "NNNNREEEERDDDDRR"},
  };
  for (const auto& [index, id, cycle] : rows) {
    EXPECT_EQ(all[index].id, id) << index;
    EXPECT_EQ(all[index].pattern, pattern(cycle)) << id;
  }
  // Starts at 1 because "none" is the entry with an empty cycle. Each later pair is compared once;
  // two ids with the same cycle would leave it unclear which one an older id maps to.
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_FALSE(all[i].pattern.empty()) << all[i].id;
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].pattern, all[j].pattern) << all[i].id;
  }
  // Both calls return the same object, so the reference taken above is not to a copy.
  EXPECT_EQ(&WorkShiftPresets::all(), &all);
}

TEST(WorkShiftPresetCatalogue, ParseSpecReadsRunsAndSkipsWhatLiesBetween) {
  // A run needs a lower-case letter directly followed by a count. A zero count adds nothing, a
  // leading zero is harmless, and a letter without digits is skipped, so "dr1" gives R. A count
  // too large to read drops only its own run: the r1 after it still counts.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"d2r1", "DDR"},  {"", ""},        {"d0r2", "RR"},      {"x d1 -e2?", "DEE"},
      {"d", ""},        {"dr1", "R"},    {"n3r", "NNN"},      {"r01", "R"},
      {"D2r1", "R"},    {"d99999999999999999999r1", "R"},
  };
  for (const auto& [spec, cycle] : cases) EXPECT_EQ(WorkShiftPresets::parseSpec(spec), pattern(cycle)) << spec;
}

TEST(WorkShiftPresetCatalogue, RunsDoNotWrapAroundTheCycle) {
  // The last D stays a run of its own although the cycle repeats and it would meet the leading DD.
  EXPECT_EQ(WorkShiftPresets::runsOf(pattern("DDRD")),
            (std::vector<WorkShiftRun>{{D, 2}, {R, 1}, {D, 1}}));
  EXPECT_EQ(WorkShiftPresets::runsOf(pattern("NR")), (std::vector<WorkShiftRun>{{N, 1}, {R, 1}}));
  EXPECT_TRUE(WorkShiftPresets::runsOf({}).empty());
}

TEST(WorkShiftPresetCatalogue, LegacyIdsResolveAndMapToTheCurrentPresetOfTheirCycle) {
  // One id with the id it maps to and the cycle found for it. An empty cycle is a valid answer,
  // that of "none", and therefore needs a different mark from an id that is not found.
  struct Case {
    std::string id;
    std::string canonical;
    std::string cycle;  // "-" when byId finds nothing
  };
  // day_rest maps to d1r1, which has the same cycle. evening_rest_rest and night_rest_rest keep
  // their ids yet still resolve to a cycle. Ids that are not found, including "custom", pass
  // through canonicalId unchanged.
  const std::vector<Case> cases = {
      {"day_rest_rest", "d1r2", "DRR"},
      {"evening_rest_rest", "evening_rest_rest", "ERR"},
      {"night_rest_rest", "night_rest_rest", "NRR"},
      {"day_rest", "d1r1", "DR"},
      {"night_rest", "n1r1", "NR"},
      {"day_evening_night_rest_rest", "d1e1n1r2", "DENRR"},
      {"day_night_rest_rest", "d1n1r2", "DNRR"},
      {"d2r1", "d2r1", "DDR"},
      {"none", "none", ""},
      {"custom", "custom", "-"},
      {"three_on_two_off", "three_on_two_off", "-"},
      {"d3r1", "d3r1", "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WorkShiftPresets::canonicalId(c.id), c.canonical) << c.id;
    const auto preset = WorkShiftPresets::byId(c.id);
    if (c.cycle == "-") {
      EXPECT_FALSE(preset) << c.id;
    } else {
      ASSERT_TRUE(preset) << c.id;
      // byId answers under the id it was asked for, even for an older one; only canonicalId
      // translates it.
      EXPECT_EQ(preset->id, c.id);
      EXPECT_EQ(preset->pattern, pattern(c.cycle)) << c.id;
    }
  }
}

TEST(WorkShiftSettingsJson, DefaultsAndTheStoredFormKeepTheirOrder) {
  const auto fresh = WorkShiftSettings::fromJson(Json::object());
  EXPECT_TRUE(fresh->enabled());
  EXPECT_FALSE(fresh->startDateIso());
  EXPECT_EQ(fresh->presetId(), "none");
  EXPECT_EQ(fresh->customPattern(), pattern("D"));
  // The custom cycle already holds a day, but it does not become active while the preset is
  // "none".
  EXPECT_TRUE(fresh->activePattern().empty());
  EXPECT_FALSE(fresh->isConfigured());
  // The whole text is compared, so the order of the fields is part of the stored form, and a
  // missing date is written as null rather than left out.
  EXPECT_EQ(WorkShiftSettings::makeDefault()->toStoredText(),
            R"({"enabled":true,"startDateIso":null,"presetId":"none","customPattern":["day"]})");
  const auto set = WorkShiftSettings::make(false, "2024-01-10", "custom", pattern("DNR"));
  EXPECT_EQ(set->toStoredText(),
            R"({"enabled":false,"startDateIso":"2024-01-10","presetId":"custom","customPattern":["day","night","rest"]})");
  // Reads the text back and writes it again: an identical text shows that no field is lost or
  // changed on the way.
  const auto back = WorkShiftSettings::tryDecode(set->toStoredText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->toStoredText(), set->toStoredText());
  EXPECT_EQ(back->activePattern(), pattern("DNR"));
  EXPECT_EQ(back->startDate(), IsoDates::of(2024, 1, 10));
  // No value equality: equal fields are still another object.
  EXPECT_NE(WorkShiftSettings::tryDecode(set->toStoredText()), back);
}

TEST(WorkShiftSettingsJson, StartDatesMustBeRealDaysWrittenInFull) {
  // The form is exactly four, two and two digits with hyphens, and the day must exist. 2000-02-29
  // passes because 2000 is divisible by 400, while 1900 was no leap year. A sign or a space in
  // place of a digit is refused even though the length is right.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"2024-02-03", true},  {"2024-02-29", true},  {"0001-01-01", true},  {"9999-12-31", true},
      {"2000-02-29", true},  {"2024-2-3", false},   {"2024-02-30", false}, {"0000-01-01", false},
      {"", false},           {"1900-02-29", false}, {"2024-13-01", false}, {"2024-00-10", false},
      {"2024-01-00", false}, {"2024/01/10", false}, {"+024-01-10", false}, {"2024-01-10T", false},
      {"20240110", false},   {"2024-01-1a", false}, {"-024-01-10", false}, {" 024-01-10", false},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(WorkShiftSettings::parseStartDate(text).has_value(), valid) << text;
    const Json json = {{"startDateIso", text}};
    if (valid) {
      EXPECT_EQ(WorkShiftSettings::fromJson(json)->startDateIso(), text);
    } else {
      // The message is checked inside and the exception rethrown, so that EXPECT_THROW can check
      // the type. An empty text also ends here: it is an invalid date, not a missing one.
      EXPECT_THROW(
          {
            try {
              WorkShiftSettings::fromJson(json);
            } catch (const WorkShiftFormatError& e) {
              EXPECT_STREQ(e.what(), "Invalid work shift start date.");
              throw;
            }
          },
          WorkShiftFormatError)
          << text;
    }
  }
  // An explicit null means no start date and is accepted, matching what the stored form writes.
  EXPECT_FALSE(WorkShiftSettings::fromJson(Json{{"startDateIso", nullptr}})->startDateIso());
}

TEST(WorkShiftSettingsJson, FieldsOfTheWrongTypeAreTypeErrors) {
  // Nothing is converted: 1 and "true" are not booleans, and a date given as a number is a type
  // error rather than a date format error.
  const std::vector<Json> cases = {
      {{"presetId", 3}},     {{"presetId", true}},     {{"startDateIso", 20240110}},
      {{"enabled", "true"}}, {{"enabled", 1}},         {{"startDateIso", Json::array()}},
  };
  for (const auto& json : cases) EXPECT_THROW(WorkShiftSettings::fromJson(json), WorkShiftTypeError) << json.dump();
}

TEST(WorkShiftSettingsJson, CustomPatternKeepsOnlyKindNames) {
  // Unlike the other fields, a bad custom cycle raises no error. Entries that are not exact
  // lower-case kind names are dropped, and the rest keep their order. If nothing remains, or the
  // value is no array, the cycle is a single day.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json::array({"day", 3, "NIGHT", "rest"}), "DR"},
      {"day", "D"},
      {Json::array(), "D"},
      {Json::array({nullptr, "evening", Json::object(), "night"}), "EN"},
      {nullptr, "D"},
  };
  for (const auto& [value, cycle] : cases) {
    EXPECT_EQ(WorkShiftSettings::fromJson(Json{{"customPattern", value}})->customPattern(), pattern(cycle))
        << value.dump();
  }
}

// A rota of 250,000 days (from a backup or a hand edit) would have the
// settings screen build a row for each: the cycle is read up to a leap year.
TEST(WorkShiftSettingsJson, ACustomCycleIsReadUpToALeapYear) {
  Json long_ = Json::array();
  for (int i = 0; i < 250000; ++i) long_.push_back(i % 2 ? "rest" : "day");
  const auto decoded = WorkShiftSettings::tryDecode(Json{{"presetId", "custom"}, {"customPattern", long_}}.dump());
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->customPattern().size(), WorkShiftSettings::kMaxCustomDays);
  EXPECT_EQ(WorkShiftSettings::kMaxCustomDays, 366u);
  // The first 366 entries are kept. Odd indexes hold rest, so the last kept entry, index 365, is
  // rest.
  EXPECT_EQ(decoded->customPattern()[365], WorkShiftKind::rest);
  EXPECT_EQ(decoded->activePattern().size(), 366u);
  // The same bound holds for a cycle given in code.
  EXPECT_EQ(WorkShiftSettings::make(true, std::nullopt, "custom", WorkShiftPattern(400, WorkShiftKind::day))
                ->customPattern()
                .size(),
            366u);
  // Exactly at the bound nothing is cut.
  EXPECT_EQ(WorkShiftSettings::make(true, std::nullopt, "custom", WorkShiftPattern(366, WorkShiftKind::day))
                ->customPattern()
                .size(),
            366u);
}

TEST(WorkShiftSettingsJson, TryDecodeGivesNothingInsteadOfAnyError) {
  // tryDecodeValue wants a string holding the JSON text of an object. So Json::object() is refused
  // although "{}" is accepted below: the first is already an object, not a text. The last entry
  // contains invalid UTF-8, which must also end in an empty result and not in an exception.
  const std::vector<Json> refused = {
      "[]",  "3", "no json", R"({"enabled":"yes"})", R"({"startDateIso":"2024-02-30"})", "", "{", "null",
      Json(3), Json::object(), Json::array(), Json(nullptr), "\"text\"", "{\"presetId\":\"\xC3\x28\"}",
  };
  for (const auto& value : refused) EXPECT_FALSE(WorkShiftSettings::tryDecodeValue(value)) << value.dump();
  EXPECT_TRUE(WorkShiftSettings::tryDecodeValue("{}"));
}

TEST(WorkShiftSettingsJson, ALegacyPresetIsReadAndWrittenUnderItsCurrentId) {
  const auto settings = WorkShiftSettings::tryDecode(R"({"presetId":"day_rest","startDateIso":"2024-01-10"})");
  ASSERT_TRUE(settings);
  // Decoding stores the current id in the settings, so later code and the written JSON no longer
  // see the old one.
  EXPECT_EQ(settings->presetId(), "d1r1");
  EXPECT_EQ(settings->activePattern(), pattern("DR"));
  EXPECT_EQ(settings->toJson()["presetId"], "d1r1");
  // An unknown id passes unchanged and has no cycle.
  const auto unknown = WorkShiftSettings::tryDecode(R"({"presetId":"later_version"})");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->presetId(), "later_version");
  EXPECT_TRUE(unknown->activePattern().empty());
}

TEST(WorkShiftSettingsJson, WithHelpersReplaceOneFieldAndCanClearTheDate) {
  // Each helper returns a new object, and the last check shows that base keeps its date. The
  // custom cycle DN lies unused under d2r1 and becomes active when the preset changes to "custom".
  const auto base = WorkShiftSettings::make(true, "2024-01-10", "d2r1", pattern("DN"));
  const auto cleared = base->withStartDateIso(std::nullopt);
  EXPECT_FALSE(cleared->startDateIso());
  // A cycle alone is not enough: without a start date the rota does not count as configured,
  // although the preset is still there.
  EXPECT_FALSE(cleared->isConfigured());
  EXPECT_EQ(cleared->presetId(), "d2r1");
  EXPECT_EQ(base->withPresetId("custom")->activePattern(), pattern("DN"));
  EXPECT_FALSE(base->withEnabled(false)->enabled());
  EXPECT_EQ(base->withCustomPattern(pattern("R"))->customPattern(), pattern("R"));
  EXPECT_EQ(base->startDateIso(), "2024-01-10");
}

}  // namespace
}  // namespace orvanta
