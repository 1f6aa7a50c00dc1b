/*
 * Feeds hand-made status maps to the functions that turn them into permission checks, guide steps,
 * a one-line playback status and a playback report. Many cases are about missing or wrongly typed
 * values, which have to drop out instead of being read as a refusal or a zero. One test uses
 * provider state: it confirms manual checks through the notifier and reads them back from a store
 * in a temporary folder. The playback tests share one fixed morning, so the weekday and clock
 * texts are the same on each run.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/calendar/iso_dates.h"
#include "features/prayer/application/playback_texts.h"
#include "features/prayer/application/prayer_reliability.h"
#include "qt_app.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using P = PrayerPermission;

// A check appears only if its key holds a value of the right type: a "battery" of "x" gives no
// battery check, not an open one. Exact alarms also need API level 31 or an unknown level.
// Autostart and background popup have no key of their own; the device family decides whether they
// appear, and the stored reviews whether they count as done.
TEST(PrayerReliabilityChecks, FollowTheStatusMapTheApiLevelAndTheDeviceFamily) {
  struct Case {
    const char* name;
    QVariantMap status;
    // Names of the manual checks already confirmed. The "empty" case shows that a confirmation
    // alone adds no check when the family does not call for it.
    std::set<std::string> reviews;
    // Compared as a list, so the order of the checks matters too.
    std::vector<PrayerPermissionCheck> checks;
  };
  // The text "loud" would convert to 0 and look like a muted alarm, so the type has to be tested
  // before the number. Brand texts are matched without regard to case or outer spaces (" Xiaomi ",
  // "HONOR"), and the brand is read even when the manufacturer names another maker.
  const Case cases[] = {
      {"empty", {}, {"autostart"}, {}},
      {"sdk 30 drops exact",
       {{"notifications", true}, {"exact", false}, {"sdkInt", 30}, {"battery", true}},
       {},
       {{P::notifications, true}, {P::battery, true}}},
      {"sdk 31 keeps exact",
       {{"notifications", true}, {"exact", false}, {"sdkInt", 31}, {"battery", true}},
       {},
       {{P::notifications, true}, {P::exact, false}, {P::battery, true}}},
      {"no sdk offers every bool",
       {{"notifications", false}, {"exact", true}, {"fullScreen", false}, {"playbackChannel", true}, {"battery", "x"}},
       {},
       {{P::notifications, false}, {P::exact, true}, {P::fullScreen, false}, {P::playbackChannel, true}}},
      {"alarm volume 0 is open", {{"alarmVolume", 0}}, {}, {{P::volume, false}}},
      {"alarm volume not a number", {{"alarmVolume", "loud"}}, {}, {}},
      {"xiaomi gives both manual checks",
       {{"manufacturer", " Xiaomi "}},
       {"backgroundPopup"},
       {{P::autostart, false}, {P::backgroundPopup, true}}},
      {"huawei only autostart", {{"brand", "HONOR"}}, {"autostart"}, {{P::autostart, true}}},
      {"samsung none", {{"manufacturer", "Google"}, {"brand", "samsung"}}, {}, {}},
      {"unknown brand none", {{"brand", "acme"}}, {}, {}},
      {"other autostart", {{"manufacturer", "OnePlus"}}, {}, {{P::autostart, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(prayerPermissionChecks(c.status, c.reviews), c.checks) << c.name;
}

TEST(PrayerReliabilityChecks, DeviceFamilyReadsTextsOnly) {
  // QVariant would turn 5 into "5" and a list of one text into that text, so the value's type has
  // to be checked before conversion; otherwise this map would pass for a Xiaomi device.
  EXPECT_EQ(prayerDeviceFamily({{"manufacturer", 5}, {"brand", QStringList{"xiaomi"}}}), PrayerDeviceFamily::android);
  EXPECT_EQ(prayerDeviceFamily({{"manufacturer", "POCO"}}), PrayerDeviceFamily::xiaomi);
  EXPECT_EQ(prayerDeviceFamily({{"brand", "vivo"}}), PrayerDeviceFamily::otherAutostart);
}

TEST(PrayerReliabilityGuide, StepsPerCheckAndFamily) {
  // Level 25 needs one step more than 26, and an unknown level is treated like the newer ones.
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, 25).size(), 2u);
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, 26).size(), 1u);
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, std::nullopt).size(), 1u);
  // The families differ in the last battery step, so back() is what tells them apart.
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::samsung, 34).back(),
            (GuideStep{GuideStepAction::add, "Orvanta", "Never sleeping apps"}));
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::xiaomi, 34).back().option, "No restrictions");
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::android, 34).back().option, "Unrestricted");
  EXPECT_EQ(prayerGuideSteps(P::autostart, PrayerDeviceFamily::huawei, 34).front().screen, "App launch");
  EXPECT_EQ(prayerGuideSteps(P::autostart, PrayerDeviceFamily::otherAutostart, 34).front().action,
            GuideStepAction::search);
  EXPECT_EQ(prayerGuideSteps(P::backgroundPopup, PrayerDeviceFamily::xiaomi, 34).size(), 3u);
}

TEST(PrayerManualReviewsStore, AConfirmationIsStoredOnceInTheOrderGiven) {
  testing::qtApp();
  QTemporaryDir dir;
  auto store = KeyValueStore::load(dir.filePath("store.json"));
  state::ProviderContainer scope({sharedPreferencesProvider.overrideWithValue(store)});
  // Runs one confirmation to its end and returns its answer; a timeout also gives false, besides
  // failing the expectation inside. The coroutine reaches `result` and `permission` through the
  // closure `run`, so `run` and `task` must both live until the event loop has finished it.
  const auto mark = [&](P permission) {
    std::optional<bool> result;
    auto run = [&]() -> QCoro::Task<void> {
      auto marking = scope.read(prayerManualReviewsProvider.notifier()).markReviewed(permission);
      result = co_await std::move(marking);
    };
    auto task = run();
    EXPECT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  };
  EXPECT_TRUE(scope.read(prayerManualReviewsProvider).empty());
  EXPECT_TRUE(mark(P::autostart));
  // Confirming the same check again still reports success but must not add a second entry, as the
  // stored list below shows.
  EXPECT_TRUE(mark(P::autostart));
  EXPECT_TRUE(mark(P::backgroundPopup));
  EXPECT_EQ(store->getStringList(PrayerManualReviews::kKey), (std::vector<std::string>{"autostart", "backgroundPopup"}));
  EXPECT_EQ(scope.read(prayerManualReviewsProvider), (std::set<std::string>{"autostart", "backgroundPopup"}));
}


// 2025-01-08 10:00 in Tehran (UTC+3:30), a Wednesday.
const Instant kMorning = Instant(IsoDates::of(2025, 1, 8)) + std::chrono::minutes(6 * 60 + 30);

// The status maps carry instants as milliseconds since the epoch.
qint64 msAt(Instant at) { return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count(); }

TEST(PlaybackStatusLine, SaysTheFirstThingThatApplies) {
  const qint64 inTwoHours = msAt(kMorning + std::chrono::hours(2));
  const qint64 tomorrow = msAt(kMorning + std::chrono::hours(24));
  // Ends at 13:00 the same day. The meeting below lasts 30 hours from 10:00, so it ends on
  // Thursday at 16:00 and its text needs the weekday.
  const auto night = AudioModeState{AudioMode::night, kMorning + std::chrono::hours(3)};
  const auto meeting = AudioModeState{AudioMode::meeting, kMorning + std::chrono::hours(30)};
  struct Case {
    const char* name;
    QVariantMap status;
    // Asks for the speaking clock's line instead of the prayer line. Night mode mutes only the
    // former, a meeting also the latter.
    bool clockLine;
    AudioModeState mode;
    std::optional<PlaybackStatusLineText> line;
  };
  // An empty map gives no line at all, while a map with any entry but no playback says that
  // nothing is scheduled. A missing exact alarm permission takes the place of the scheduled time,
  // and a prayer name that is not known ("noon") drops the lead time and falls back to the general
  // text.
  const Case cases[] = {
      {"an empty map shows nothing", {}, false, {}, std::nullopt},
      {"nothing scheduled", {{"sdkInt", 34}}, false, {}, PlaybackStatusLineText{"No upcoming playback scheduled", false}},
      {"a pre-alert", {{"nextPrayerPlayback", inTwoHours}, {"nextPrayerKind", "pre"}, {"nextPrayerLeadMinutes", 10},
                       {"nextPrayerTime", "dhuhr"}},
       false, {}, PlaybackStatusLineText{"Play alert 10 minutes before Dhuhr · 12:00", false}},
      {"a pre-alert of no known prayer", {{"nextPrayerPlayback", inTwoHours}, {"nextPrayerKind", "pre"},
                                          {"nextPrayerLeadMinutes", 10}, {"nextPrayerTime", "noon"}},
       false, {}, PlaybackStatusLineText{"Prayer time settings playback scheduled for 12:00", false}},
      {"a titled playback tomorrow", {{"nextPrayerPlayback", tomorrow}, {"nextPrayerTitle", "Fajr adhan"}},
       false, {}, PlaybackStatusLineText{"Fajr adhan playback scheduled for Thursday · 10:00", false}},
      {"exact alarms missing", {{"nextPrayerPlayback", inTwoHours}, {"exact", false}}, false, {},
       PlaybackStatusLineText{"Check the exact alarm permission for timely playback", false}},
      {"the clock, hour first on another day", {{"nextClockPlayback", tomorrow}}, true, {},
       PlaybackStatusLineText{"Next time announcement: 10:00 · Thursday", false}},
      {"night mutes the clock", {{"nextClockPlayback", inTwoHours}}, true, night,
       PlaybackStatusLineText{"Muted until 13:00", true}},
      {"night leaves the prayer line", {{"nextPrayerPlayback", inTwoHours}}, false, night,
       PlaybackStatusLineText{"Prayer time settings playback scheduled for 12:00", false}},
      {"meeting mutes both, weekday first", {{"nextPrayerPlayback", inTwoHours}}, false, meeting,
       PlaybackStatusLineText{"Muted until Thursday · 16:00", true}},
  };
  for (const Case& c : cases) {
    PlaybackStatusLineInput in;
    in.clockLine = c.clockLine;
    in.zone = "Asia/Tehran";
    in.deviceZone = "Asia/Tehran";
    in.mode = c.mode;
    in.now = kMorning;
    const auto line = playbackStatusLine(c.status, in, CalendarDateFormatter(AppLanguage::english));
    EXPECT_EQ(line.has_value(), c.line.has_value()) << c.name;
    // Both must be present before they are dereferenced; a mismatch has already been reported
    // above.
    if (line && c.line) {
      EXPECT_EQ(line->text, c.line->text) << c.name;
      EXPECT_EQ(line->muted, c.line->muted) << c.name;
    }
  }
}

TEST(PlaybackReport, ListsTheFirstEightEntriesWithTheirReasons) {
  QVariantList history;
  // Not a map, so it is skipped without using up one of the eight places: rows[0] below is still
  // "Adhan 0".
  history.append(QStringLiteral("not an entry"));
  // Eight of the ten make it into the report, so "missing" at index 7 is the last reason shown and
  // "other" and "x" are cut off.
  const char* reasons[] = {"played", "late", "busy", "quiet", "silent", "night", "overlap", "missing", "other", "x"};
  for (int i = 0; i < 10; ++i) {
    history.append(QVariantMap{{"title", QStringLiteral("Adhan %1").arg(i)},
                               {"reason", QString::fromLatin1(reasons[i])},
                               {"at", msAt(kMorning - std::chrono::hours(i))}});
  }
  const CalendarDateFormatter english(AppLanguage::english);
  auto report = playbackReport({{"playbackHistory", history}, {"nextPlayback", msAt(kMorning)}}, "Asia/Tehran", english);
  EXPECT_EQ(report.next, "Wednesday · 10:00");
  ASSERT_EQ(report.rows.size(), 8u);
  EXPECT_EQ(report.rows[0], (PlaybackReportRow{true, "Adhan 0", "Playback started", "Wednesday · 10:00"}));
  EXPECT_EQ(report.rows[1].reason, "Delivered late");
  // Late delivery counts as not played, although it has a known reason.
  EXPECT_FALSE(report.rows[1].played);
  EXPECT_EQ(report.rows[7].reason, "Audio file unavailable");

  // An unknown reason, no title and no instant; "nextPlayback" 0 is none.
  report = playbackReport({{"playbackHistory", QVariantList{QVariantMap{{"reason", "lost"}}}}, {"nextPlayback", 0}},
                          "Asia/Tehran", english);
  EXPECT_EQ(report.next, "—");
  ASSERT_EQ(report.rows.size(), 1u);
  EXPECT_EQ(report.rows[0], (PlaybackReportRow{false, "", "Audio did not start; reason unknown", "—"}));

  // Persian: its weekday, digits and ZWNJ.
  report = playbackReport({{"playbackHistory", QVariantList{QVariantMap{{"reason", "silent"}}}}}, "Asia/Tehran",
                          CalendarDateFormatter(AppLanguage::persian));
  EXPECT_EQ(report.rows[0].reason, "گوشی بی\u200cصدا یا لرزشی بود");
}

}  // namespace
}  // namespace orvanta
