/*
 * Checks how reminders and their parts are read from JSON and written back. Most tests take one
 * complete record, change or erase some keys, read it with Reminder::fromJson and compare either
 * the fields or the text written again. Together they fix the stored format: key order, defaults
 * for absent keys, the form of instants, and which kind of error a bad value raises.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"
#include "features/reminders/domain/reminder.h"
#include "features/reminders/domain/reminder_errors.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using Json = nlohmann::ordered_json;

// A complete stored record; tests change one key at a time.
Json storedRecord() {
  // The disabled flag, colour 3 and the 20:00 alert differ from the defaults, so a key that is
  // lost on reading shows up in the round trip.
  return Json::parse(R"({"id":"a1","title":"Birthday","notes":"Cake","rule":{"frequency":"yearly",
    "start":{"calendar":"persian","year":1403,"month":12,"day":30},"interval":1,"daysOfWeek":[],
    "missingDayPolicy":"lastDayOfMonth","until":null,"count":null},"time":"09:30",
    "alerts":[{"daysBefore":1,"time":"20:00"}],"timeZoneId":"Asia/Tehran","colorIndex":3,"isEnabled":false,
    "excludedDates":["2025-03-20"],"seriesId":"s1","createdAt":"2025-03-21T04:30:00.000Z",
    "updatedAt":"2025-03-22T00:00:00.000Z"})");
}

TEST(ReminderLocalTime, ReadsLooseTextAndWritesTwoDigits) {
  EXPECT_EQ(LocalTimeOfDay::fromJson("7:5").toJson(), "07:05");
  EXPECT_EQ(LocalTimeOfDay::fromJson("23:59"), LocalTimeOfDay(23, 59));
  for (const char* bad : {"24:00", "12:60", "12", "12:30:00", "ab:cd", "", ":", "-1:00", "1 2:00"}) {
    EXPECT_THROW(LocalTimeOfDay::fromJson(bad), ReminderFormatError) << bad;
  }
  // The loop above already requires a throw for 24:00, so this block looks at what the error
  // carries: a fixed message and the offending text.
  try {
    LocalTimeOfDay::fromJson("24:00");
  } catch (const ReminderFormatError& e) {
    EXPECT_EQ(e.message(), "Invalid local time");
    EXPECT_EQ(e.source(), "24:00");
  }
}

TEST(ReminderEventAlert, OffsetsFromZeroToThirtyDays) {
  // Both ends of the range are allowed; -1 and 31, just outside, are format errors because their
  // JSON type is right.
  for (int days : {0, 30}) {
    const Json json{{"daysBefore", days}, {"time", "08:00"}};
    EXPECT_EQ(EventAlert::fromJson(json).toJson(), json);
  }
  for (int days : {-1, 31}) {
    EXPECT_THROW(EventAlert::fromJson(Json{{"daysBefore", days}, {"time", "08:00"}}), ReminderFormatError) << days;
  }
  EXPECT_THROW(EventAlert::fromJson(Json{{"daysBefore", 1}}), ReminderTypeError);
  EXPECT_THROW(EventAlert::fromJson(Json{{"daysBefore", 1}, {"time", 800}}), ReminderTypeError);
  // 1.0 is a whole number but a floating-point value in JSON, and it is refused like a wrong type
  // rather than converted.
  EXPECT_THROW(EventAlert::fromJson(Json{{"daysBefore", 1.0}, {"time", "08:00"}}), ReminderTypeError);
}

TEST(ReminderJson, CompleteRecordRoundTripsInKeyOrder) {
  const Json stored = storedRecord();
  const Reminder event = Reminder::fromJson(stored);
  // Comparing the dumped text makes key order count; ordered_json keeps keys in the order they
  // were inserted, so toJson must write them in the stored order.
  EXPECT_EQ(event.toJson().dump(), stored.dump());
  EXPECT_EQ(Reminder::fromJson(event.toJson()), event);
  EXPECT_EQ(event.rule.start, persian(1403, 12, 30));  // not corrected when read
  EXPECT_EQ(event.excludedDates, std::vector<IsoDay>{day(2025, 3, 20)});
}

TEST(ReminderJson, AbsentOptionalKeysReadAsDefaultsAndDefaultAlertIsSpelledOut) {
  Json json = storedRecord();
  for (const char* key : {"notes", "time", "alerts", "timeZoneId", "colorIndex", "isEnabled", "excludedDates",
                          "seriesId"}) {
    json.erase(key);
  }
  // Keeps just the frequency and the start, so the remaining keys of the rule must come from
  // defaults too.
  json["rule"] = Json::parse(R"({"frequency":"daily","start":{"calendar":"gregorian","year":2025,"month":1,"day":1}})");
  const Reminder event = Reminder::fromJson(json);
  EXPECT_EQ(event.notes, "");
  EXPECT_FALSE(event.time);
  EXPECT_FALSE(event.storedAlerts);
  // alerts() supplies one alert at 08:00 on the day itself when none are stored, while
  // storedAlerts stays empty and so remembers that nothing was set.
  EXPECT_EQ(event.alerts(), (std::vector<EventAlert>{EventAlert(0, LocalTimeOfDay(8, 0))}));
  EXPECT_EQ(event.colorIndex, 0);
  EXPECT_TRUE(event.isEnabled);
  EXPECT_TRUE(event.excludedDates.empty());
  EXPECT_FALSE(event.seriesId);

  const Json written = event.toJson();
  // An absent series id is left out of the record, unlike `until` and `count`, which are written
  // as null.
  EXPECT_FALSE(written.contains("seriesId"));
  EXPECT_EQ(written["alerts"].dump(), R"([{"daysBefore":0,"time":"08:00"}])");
  EXPECT_EQ(written["rule"].dump(),
            R"({"frequency":"daily","start":{"calendar":"gregorian","year":2025,"month":1,"day":1},"interval":1,)"
            R"("daysOfWeek":[],"missingDayPolicy":"lastDayOfMonth","until":null,"count":null})");
  // The spelled-out default alert compares equal to "not set".
  const Reminder reread = Reminder::fromJson(written);
  EXPECT_TRUE(reread.storedAlerts);
  // Equality has to compare the alerts in effect: storedAlerts is set in one of the two and empty
  // in the other.
  EXPECT_EQ(reread, event);

  // A copy that only switches the event off keeps "not set".
  EXPECT_FALSE(event.withEnabled(false).storedAlerts);
}

TEST(ReminderJson, NullReadsAsTheDefaultOfTheRulesOptionalKeys) {
  const auto parsed = RecurrenceRuleJson::fromJson(Json::parse(
      R"({"frequency":"weekly","start":{"calendar":"hijri","year":1446,"month":9,"day":1},"interval":null,)"
      R"("daysOfWeek":null,"missingDayPolicy":null,"until":null,"count":null})"));
  EXPECT_EQ(parsed, rule(RecurrenceFrequency::weekly, hijri(1446, 9, 1)));
}

TEST(ReminderJson, EmptyAlertListStaysEmpty) {
  Json json = storedRecord();
  // An empty list means no alerts at all. It must not be taken for an absent key, which would
  // bring back the 08:00 default.
  json["alerts"] = Json::array();
  const Reminder event = Reminder::fromJson(json);
  EXPECT_TRUE(event.alerts().empty());
  EXPECT_EQ(event.toJson()["alerts"], Json::array());
}

TEST(ReminderJson, InstantsAreReadWithTheirOffsetAndWrittenInUtcMilliseconds) {
  Json json = storedRecord();
  // 08:00 at +03:30 is 04:30 in UTC. The offset itself is not kept, and the six fraction digits of
  // the next value come back as three.
  json["createdAt"] = "2025-03-21T08:00:00+03:30";
  json["updatedAt"] = "2025-03-21T08:00:00.123456Z";
  const Reminder event = Reminder::fromJson(json);
  EXPECT_EQ(event.toJson()["createdAt"], "2025-03-21T04:30:00.000Z");
  EXPECT_EQ(event.toJson()["updatedAt"], "2025-03-21T08:00:00.123Z");
}

TEST(ReminderJson, WrongKindsAndBadValuesRejectTheWholeRecord) {
  // One bad value for one key, with the name that reminderErrorKind must give for the exception.
  struct Case {
    const char* key;
    Json value;
    const char* kind;
  };
  // A value of the wrong JSON type is a type error, and a string or number of the right type with
  // bad content is a format error. An unknown frequency or an impossible month inside the rule
  // surfaces as an error of the calendar code instead. The last case shows that an instant without
  // an offset is refused rather than read as UTC or local time.
  const Case cases[] = {
      {"id", nullptr, "ReminderTypeError"},
      {"id", 5, "ReminderTypeError"},
      {"title", Json::array(), "ReminderTypeError"},
      {"notes", 1, "ReminderTypeError"},
      {"rule", nullptr, "ReminderTypeError"},
      {"rule", Json::parse(R"({"frequency":"hourly","start":{"calendar":"gregorian","year":1,"month":1,"day":1}})"),
       "CalendarArgumentError"},
      {"rule", Json::parse(R"({"frequency":"daily","start":{"calendar":"gregorian","year":1,"month":13,"day":1}})"),
       "CalendarRangeError"},
      {"time", "25:00", "ReminderFormatError"},
      {"time", 900, "ReminderTypeError"},
      {"alerts", Json::object(), "ReminderTypeError"},
      {"alerts", Json::parse(R"([{"daysBefore":31,"time":"08:00"}])"), "ReminderFormatError"},
      {"colorIndex", "3", "ReminderTypeError"},
      {"colorIndex", 3.5, "ReminderTypeError"},
      {"isEnabled", 1, "ReminderTypeError"},
      {"excludedDates", Json::parse(R"(["2025-xx-01"])"), "ReminderFormatError"},
      {"excludedDates", Json::parse(R"([20250301])"), "ReminderTypeError"},
      {"seriesId", false, "ReminderTypeError"},
      {"createdAt", nullptr, "ReminderTypeError"},
      {"createdAt", "yesterday", "ReminderFormatError"},
      {"updatedAt", "2025-03-21T08:00:00", "ReminderFormatError"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh record, so the changed key is the sole reason for the
    // rejection.
    Json json = storedRecord();
    json[c.key] = c.value;
    try {
      Reminder::fromJson(json);
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.key << " = " << c.value.dump() << " was accepted";
    } catch (const std::exception& e) {
      EXPECT_EQ(reminderErrorKind(e), c.kind) << c.key << " = " << c.value.dump() << ": " << e.what();
    }
  }
}

TEST(ReminderJson, CopiesReplaceOnlyTheirField) {
  const Reminder event = Reminder::fromJson(storedRecord());
  const Instant later = utc(2026, 1, 1);
  // Each call returns a changed copy, so the calls can be chained while `event` stays as it was
  // read.
  const Reminder copy = event.withEnabled(true).withSeriesId(std::nullopt).withUpdatedAt(later).withExcludedDates({});
  EXPECT_TRUE(copy.isEnabled);
  EXPECT_FALSE(copy.seriesId);
  EXPECT_EQ(copy.updatedAt, later);
  EXPECT_TRUE(copy.excludedDates.empty());
  EXPECT_EQ(copy.storedAlerts, event.storedAlerts);
  EXPECT_EQ(copy.createdAt, event.createdAt);
  EXPECT_NE(copy, event);
}

}  // namespace
}  // namespace orvanta
