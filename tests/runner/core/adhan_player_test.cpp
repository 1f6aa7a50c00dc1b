/*
 * Checks the adhan player on a virtual host whose clock, timers, sound device and files are fakes.
 * A test hands over a schedule, runs virtual time forward, and then looks at the timers armed, the
 * clips played and the notes the callbacks left behind. One schedule timer wakes the player for
 * the next due event or chime, and a playback timer follows the running clip; while something
 * sounds, the schedule timer stays unarmed and is set again afterwards if something is still to
 * come. An event, known by its prayer and instant, falls due once, whatever schedule arrives
 * later.
 */
#include "runner/core/adhan/adhan_player.h"

#include <gtest/gtest.h>

#include "host_fakes.h"

namespace orvanta::runner {
namespace {

using testing::FixedOffsetTime;
using testing::VirtualHost;

constexpr std::int64_t kMinute = 60000;
// 2026-01-02 12:07 UTC: not on a quarter hour.
constexpr std::int64_t kNoon = 1767312000000 + 12 * 60 * kMinute + 7 * kMinute;

AdhanEvent event(std::int32_t id, std::int64_t at, std::string kind = "adhan", std::vector<std::string> sounds = {"raw:a"},
                 std::string prayer = "dhuhr") {
  AdhanEvent e;
  e.id = id;
  e.at = at;
  e.kind = std::move(kind);
  e.sounds = std::move(sounds);
  e.prayerTime = std::move(prayer);
  e.title = "t" + std::to_string(id);
  return e;
}

// Records both player callbacks as words in one list, so a test can check their order across the
// two kinds. The active-adhan note reads the player at the moment of the call, which shows the
// state already in place then. The list is destroyed before host, so the player's destructor must
// not call back.
class AdhanPlayerTest : public ::testing::Test {
 protected:
  AdhanPlayerTest() {
    host.player.setOnPlaybackState([this](bool playing) { notes.push_back(playing ? "playing" : "silent"); });
    host.player.setOnActiveAdhanChanged([this] {
      const auto& a = host.player.activeAdhan();
      notes.push_back(a ? "active " + std::to_string(a->id) + (host.player.paused() ? " paused" : "") : "active none");
    });
  }

  FixedOffsetTime utc;
  VirtualHost host{utc, kNoon};
  std::vector<std::string> notes;
  AdhanPlayer& player = host.player;
};

TEST_F(AdhanPlayerTest, OverdueEventsWithinFiveMinutesStartAtOnceOlderOnesAreDropped) {
  // Event 2 is four minutes overdue, so its wait would be negative; the timer is armed for the 250
  // ms minimum instead and the event starts when that fires.
  player.setSchedule({event(1, kNoon - 6 * kMinute), event(2, kNoon - 4 * kMinute)}, std::nullopt);
  ASSERT_TRUE(host.timers.armed(kScheduleTimerId));
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), kMinScheduleDelayMs);
  host.runFor(250);
  EXPECT_EQ(notes, (std::vector<std::string>{"playing", "active 2"}));
  EXPECT_TRUE(player.events().empty()) << "the 6-minute-old event is gone unheard";
  EXPECT_FALSE(host.timers.armed(kScheduleTimerId)) << "no schedule timer while sounding";
  EXPECT_TRUE(host.timers.armed(kPlaybackTimerId));
}

TEST_F(AdhanPlayerTest, PlaysEachSoundInTurnThenEndsAndStartsTheNextDueEvent) {
  // The url entry and the missing clip are passed over, leaving a.mp3 and b.mp3. Both events are
  // due together, so the second waits about ten seconds for the first, well inside the five-minute
  // limit.
  auto first = event(1, kNoon + 1000, "adhan", {"raw:a", "url:https://x.invalid/a.mp3", "raw:missing", "raw:b"});
  auto second = event(2, kNoon + 1000, "pre", {"raw:c"});
  player.setSchedule({first, second}, std::nullopt);
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), 1000);
  host.runFor(1000);
  host.runFor(5000 + 200);  // a.mp3 ends, b.mp3 begins
  host.runFor(5000 + 200);  // b.mp3 ends, the event ends, the pre-alert starts right away
  EXPECT_EQ(host.sound.played,
            (std::vector<std::u16string>{u"C:\\Orvanta\\adhan\\a.mp3", u"C:\\Orvanta\\adhan\\b.mp3",
                                         u"C:\\Orvanta\\adhan\\c.mp3"}));
  // Moving from one clip to the next inside an event sends no note, and a pre event sends playback
  // state without becoming the active adhan.
  EXPECT_EQ(notes, (std::vector<std::string>{"playing", "active 1", "silent", "active none", "playing"}));
  host.runFor(5400);
  EXPECT_FALSE(player.playing());
  EXPECT_FALSE(host.timers.armed(kPlaybackTimerId));
  EXPECT_FALSE(host.timers.armed(kScheduleTimerId)) << "nothing left to arm for";
}

// The app reads "now", plans, awaits and then sends; the host can fire an
// event inside that gap. The schedule that arrives afterwards still holds it,
// under a new id, and it must not sound a second time.
TEST_F(AdhanPlayerTest, AnEventThatFellDueNeverSoundsAgainWhateverScheduleArrives) {
  // Each row gives one way the first sounding can end and one form in which the event comes back.
  // A new id or kind must not hide it, since prayer and instant stay the same.
  const struct {
    const char* name;
    std::function<void(VirtualHost&)> afterFire;  // how the first sounding ends
    std::function<AdhanEvent(const AdhanEvent&)> resent;
  } cases[] = {
      {"played to its end, resent as it was", [](VirtualHost& h) { h.runFor(5400); },
       [](const AdhanEvent& e) { auto again = e; again.id = 77; return again; }},
      {"stopped by the user, resent", [](VirtualHost& h) { h.player.stopActiveAdhan(1, kNoon + 1000); },
       [](const AdhanEvent& e) { return e; }},
      {"resent as an arrival once its adhan was switched off", [](VirtualHost& h) { h.runFor(5400); },
       [](const AdhanEvent& e) { auto again = e; again.kind = "arrival"; return again; }},
      {"consumed by meeting mode, resent after it", [](VirtualHost& h) { h.runFor(2500); },
       [](const AdhanEvent& e) { return e; }},
  };
  for (const auto& c : cases) {
    // A fresh host per row keeps one row's fired event from silencing the next, as the rows share
    // the same prayer and instant.
    VirtualHost h{utc, kNoon};
    const auto adhan = event(1, kNoon + 1000, "adhan", {"raw:a"}, "dhuhr");
    const auto later = event(2, kNoon + 60 * kMinute, "pre", {"raw:b"}, "asr");
    // The row's name selects this setup, so the word meeting must stay in it. The mode ends at
    // 3000; firing at 1000 and running 2500 more reaches 3500, so the resent event is no longer
    // muted when its plan arrives.
    if (std::string(c.name).find("meeting") != std::string::npos) h.player.setAudioMode("meeting", kNoon + 3000);
    h.player.setSchedule({adhan}, std::nullopt);
    // The app's next plan is made now, before the fire ...
    const std::vector<AdhanEvent> planned = {c.resent(adhan), later};
    h.runFor(1000);  // ... the adhan falls due inside the gap ...
    c.afterFire(h);
    ASSERT_FALSE(h.player.playing()) << c.name;
    const auto heard = h.sound.played.size();
    h.player.setSchedule(planned, std::nullopt);  // ... and the plan arrives.
    h.runFor(2000);
    EXPECT_FALSE(h.player.playing()) << c.name;
    EXPECT_EQ(h.sound.played.size(), heard) << c.name;
    ASSERT_EQ(h.player.events().size(), 1u) << c.name;
    EXPECT_EQ(h.player.events()[0].prayerTime, "asr") << c.name;
  }

  // Another prayer, or the same prayer at another instant, still sounds.
  player.setSchedule({event(1, kNoon + 1000)}, std::nullopt);
  host.runFor(1000);
  host.runFor(5400);
  // The clock is now 6400 ms past kNoon, so this event is 4400 ms overdue and starts after the
  // minimum wait; its instant differs from the one that already sounded.
  player.setSchedule({event(2, kNoon + 2000, "adhan", {"raw:b"}, "dhuhr")}, std::nullopt);
  host.runFor(1000);
  EXPECT_TRUE(player.playing());
}

TEST_F(AdhanPlayerTest, ScheduleTimerWaitsAtMostAMinuteAndAtLeast250Ms) {
  player.setSchedule({event(1, kNoon + 3 * 60 * kMinute)}, std::nullopt);
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), kMaxScheduleDelayMs);
  player.setSchedule({event(1, kNoon + 100)}, std::nullopt);
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), kMinScheduleDelayMs);
  player.setSchedule({}, std::nullopt);
  EXPECT_FALSE(host.timers.armed(kScheduleTimerId));
  // The event three hours ahead starts on time through one-minute wake-ups.
  player.setSchedule({event(1, kNoon + 3 * 60 * kMinute)}, std::nullopt);
  // Stopping 1 ms short and then taking the last step shows that 180 capped waits add up to the
  // exact instant.
  host.runFor(3 * 60 * kMinute - 1);
  EXPECT_FALSE(player.playing());
  host.runFor(1);
  EXPECT_TRUE(player.playing());
}

TEST_F(AdhanPlayerTest, EqualTimesPlayInListOrder) {
  player.setSchedule({event(1, kNoon, "pre", {"raw:a"}), event(2, kNoon, "adhan", {"raw:b"})}, std::nullopt);
  host.runFor(250);
  host.runFor(5400);
  EXPECT_EQ(host.sound.played, (std::vector<std::u16string>{u"C:\\Orvanta\\adhan\\a.mp3", u"C:\\Orvanta\\adhan\\b.mp3"}));
}

TEST_F(AdhanPlayerTest, ReplacingAnEventNotifiesInOrder) {
  player.setSchedule({event(1, kNoon)}, std::nullopt);
  host.runFor(250);
  notes.clear();
  EXPECT_EQ(player.preview({"raw:b"}, "p", "", 1.0), StartOutcome::Started);
  // A preview takes over without being an active adhan, so the old adhan is cleared and no new one
  // is announced. The test play below does become active, even with its notification turned off.
  EXPECT_EQ(notes, (std::vector<std::string>{"silent", "active none", "playing"}));
  notes.clear();
  EXPECT_EQ(player.playTest({"raw:c"}, "t", "", 1.0, false), StartOutcome::Started);
  EXPECT_EQ(notes, (std::vector<std::string>{"silent", "playing", "active 399998"}));
}

TEST_F(AdhanPlayerTest, MeetingModeMutesEverythingUntilItEnds) {
  player.setSchedule({event(1, kNoon)}, std::nullopt);
  host.runFor(250);
  ASSERT_TRUE(player.playing());
  player.setAudioMode("meeting", kNoon + 60 * kMinute);
  EXPECT_FALSE(player.playing()) << "a sounding event stops at once";
  EXPECT_EQ(player.playTest({"raw:a"}, "", "", 1, true), StartOutcome::Muted);
  EXPECT_EQ(player.preview({"raw:a"}, "", "", 1), StartOutcome::Muted);

  player.setSchedule({event(2, host.clock.now + 1000)}, std::nullopt);
  host.runFor(1000);
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(player.events().empty()) << "a muted due event is consumed unheard";

  // The mode name alone mutes nothing: its end time must lie ahead, and 0 has long passed.
  player.setAudioMode("meeting", 0);
  EXPECT_EQ(player.preview({"raw:a"}, "", "", 1), StartOutcome::Started) << "until 0 mutes nothing";
}

TEST_F(AdhanPlayerTest, NightModeMutesOnlyTheClock) {
  ClockSettings clock;
  clock.from = 0;
  clock.to = 23;
  clock.minutes = {0, 15, 30, 45};
  player.setAudioMode("night", kNoon + 24 * 60 * kMinute);
  player.setSchedule({event(1, kNoon + 8 * kMinute + 500, "pre")}, clock);  // 12:15 chime comes first
  host.runUntil(kNoon + 8 * kMinute + 1);
  EXPECT_FALSE(player.playing()) << "the 12:15 chime is consumed unheard";
  host.runUntil(kNoon + 8 * kMinute + 500);
  EXPECT_TRUE(player.playing());
  EXPECT_EQ(player.currentKind(), "pre");
}

TEST_F(AdhanPlayerTest, AnEventWhoseSoundsAllFailIsUsedUpAndTheNextStartsSoonAfter) {
  host.sound.unplayable.insert(u"C:\\Orvanta\\adhan\\a.mp3");
  player.setSchedule({event(1, kNoon, "adhan", {"raw:a", "raw:nothing"}), event(2, kNoon + 10, "pre", {"raw:b"})},
                     std::nullopt);
  // Event 2 is also due by now, yet it isn't started in the same wake-up; it waits for another 250
  // ms timer.
  host.runFor(250);
  EXPECT_TRUE(notes.empty()) << "no playback state for an event that never sounded";
  EXPECT_EQ(player.events().size(), 1u);
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), kMinScheduleDelayMs);
  host.runFor(250);
  EXPECT_EQ(player.currentKind(), "pre");
}

TEST_F(AdhanPlayerTest, RequestedPlaysThatOpenNoSoundSayNoSound) {
  player.setSchedule({event(1, kNoon)}, std::nullopt);
  host.runFor(250);
  notes.clear();
  EXPECT_EQ(player.preview({"url:https://x.invalid/a.mp3"}, "", "", 1), StartOutcome::NoSound);
  EXPECT_EQ(notes, (std::vector<std::string>{"silent", "active none"})) << "what sounded before still ends";
  EXPECT_EQ(player.playTest({"raw:missing"}, "", "", 1, true), StartOutcome::NoSound);
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.currentKind(), "");
}

TEST_F(AdhanPlayerTest, StopPrayerRules) {
  // Each row starts a sound and sends one name to stopPrayer. Scheduled events here belong to
  // dhuhr through the helper's default, while a test play has no prayer, so the star and fajr pass
  // it by; a preview stops even for a name it wasn't given.
  const struct {
    const char* name;
    std::function<void(AdhanPlayer&, VirtualHost&)> start;
    std::string stopName;
    bool stops;
  } cases[] = {
      {"* stops a prayer's adhan", [](AdhanPlayer& p, VirtualHost& h) { p.setSchedule({event(1, h.clock.now)}, {}); h.runFor(250); }, "*", true},
      {"* leaves a test play", [](AdhanPlayer& p, VirtualHost&) { p.playTest({"raw:a"}, "", "", 1, true); }, "*", false},
      {"fajr leaves a test play", [](AdhanPlayer& p, VirtualHost&) { p.playTest({"raw:a"}, "", "", 1, true); }, "fajr", false},
      {"fajr stops a preview", [](AdhanPlayer& p, VirtualHost&) { p.preview({"raw:a"}, "", "", 1); }, "fajr", true},
      {"the same prayer stops", [](AdhanPlayer& p, VirtualHost& h) { p.setSchedule({event(1, h.clock.now)}, {}); h.runFor(250); }, "dhuhr", true},
      {"another prayer does not", [](AdhanPlayer& p, VirtualHost& h) { p.setSchedule({event(1, h.clock.now)}, {}); h.runFor(250); }, "asr", false},
      {"an empty name stops a test (both empty)", [](AdhanPlayer& p, VirtualHost&) { p.playTest({"raw:a"}, "", "", 1, true); }, "", true},
  };
  for (const auto& c : cases) {
    VirtualHost h{utc, kNoon};
    c.start(h.player, h);
    ASSERT_TRUE(h.player.playing()) << c.name;
    h.player.stopPrayer(c.stopName);
    EXPECT_EQ(h.player.playing(), !c.stops) << c.name;
  }
}

TEST_F(AdhanPlayerTest, PausedAdhanHoldsBackDueEventsThatThenExpire) {
  const auto e = event(1, kNoon);
  player.setSchedule({e, event(2, kNoon + kMinute, "pre", {"raw:b"})}, std::nullopt);
  host.runFor(250);
  notes.clear();
  player.pauseActiveAdhan(1, kNoon, true);
  EXPECT_EQ(notes, (std::vector<std::string>{"active 1 paused"}));
  player.pauseActiveAdhan(1, kNoon, true);
  EXPECT_EQ(notes.size(), 1u) << "the same state again sends nothing";
  player.pauseActiveAdhan(2, kNoon, false);
  EXPECT_TRUE(player.paused()) << "another id changes nothing";

  // Event 2 was due after one minute, so ten minutes later it is nine minutes overdue, past the
  // five-minute limit. It is held during the pause and can't start once the adhan is stopped.
  host.runFor(10 * kMinute);
  EXPECT_TRUE(player.paused());
  EXPECT_EQ(player.events().size(), 1u) << "held back while paused";
  player.stopActiveAdhan(1, kNoon + 1);
  EXPECT_TRUE(player.playing()) << "a different instant does not match";
  player.stopActiveAdhan(1, kNoon);
  EXPECT_FALSE(player.playing());
  EXPECT_FALSE(host.timers.armed(kScheduleTimerId)) << "9 minutes overdue: nothing to wait for";
  player.onClockChanged();
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(player.events().empty()) << "dropped unheard";
}

TEST_F(AdhanPlayerTest, FailedPauseLeavesTheStateAlone) {
  player.setSchedule({event(1, kNoon)}, std::nullopt);
  host.runFor(250);
  notes.clear();
  host.sound.pauseFails = true;
  player.pauseActiveAdhan(1, kNoon, true);
  EXPECT_FALSE(player.paused());
  EXPECT_TRUE(notes.empty());
}

TEST_F(AdhanPlayerTest, SetScheduleWhileSoundingArmsNothingUntilTheEnd) {
  player.setSchedule({event(1, kNoon)}, std::nullopt);
  host.runFor(250);
  // The new schedule replaces the old one but doesn't cut off the running adhan. The timer is
  // armed when the 5000 ms clip ends, with event 2 still nearly two minutes away.
  player.setSchedule({event(2, kNoon + 2 * kMinute)}, std::nullopt);
  EXPECT_TRUE(player.playing());
  EXPECT_FALSE(host.timers.armed(kScheduleTimerId));
  host.runFor(5400);
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(host.timers.armed(kScheduleTimerId));
}

TEST_F(AdhanPlayerTest, ChimesOncePerSlotAndSkipsBusySlots) {
  ClockSettings clock;
  clock.from = 0;
  clock.to = 23;
  clock.minutes = {0, 15, 30, 45};
  host.files.files.insert(u"C:\\Orvanta\\adhan\\voice_middle_clock_1200.mp3");
  host.files.files.insert(u"C:\\Orvanta\\adhan\\voice_middle_minute_15.mp3");
  player.setSchedule({}, clock);
  // With no events the clock alone keeps the timer running. The next slot, 12:15, is eight minutes
  // off, so the wait is capped at a minute.
  EXPECT_EQ(host.timers.delay(kScheduleTimerId), kMaxScheduleDelayMs);
  host.runUntil(kNoon + 8 * kMinute);  // 12:15
  ASSERT_TRUE(player.playing());
  EXPECT_EQ(player.currentKind(), "clock");
  EXPECT_FALSE(player.activeAdhan()) << "a chime is no active adhan";
  player.stop();
  player.fireDue();
  EXPECT_FALSE(player.playing()) << "the slot is taken only once";

  // A long adhan covers the 12:30 slot's first 30 seconds: that chime is skipped.
  host.sound.lengths[u"C:\\Orvanta\\adhan\\c.mp3"] = 17 * kMinute;
  player.setSchedule({event(1, kNoon + 20 * kMinute, "adhan", {"raw:c"})}, clock);
  host.runUntil(kNoon + 20 * kMinute);
  ASSERT_EQ(player.currentKind(), "adhan");
  host.runUntil(kNoon + 38 * kMinute);  // 12:45 chime
  EXPECT_EQ(player.currentKind(), "clock");
  EXPECT_EQ(host.sound.played.size(), 3u) << "12:15 chime, the adhan, 12:45 chime; no 12:30";
}

TEST_F(AdhanPlayerTest, TimerFiringLateInASlotSkipsItAndArmsTheNext) {
  ClockSettings clock;
  clock.from = 0;
  clock.to = 23;
  clock.minutes = {0, 15, 30, 45};
  host.files.files.insert(u"C:\\Orvanta\\adhan\\voice_middle_clock_1230.mp3");
  player.setSchedule({}, clock);
  // Dropping the armed timers lets the clock jump 40 seconds into the slot without a normal
  // wake-up; the timer is then delivered by hand. That is past the 30 seconds in which a slot may
  // still chime.
  host.timers.timers.clear();
  host.clock.now = kNoon + 8 * kMinute + 40000;  // 12:15:40, machine was busy
  player.handleTimer(kScheduleTimerId);
  EXPECT_FALSE(player.playing());
  EXPECT_TRUE(host.timers.armed(kScheduleTimerId));
  host.runUntil(kNoon + 23 * kMinute - 1);
  EXPECT_FALSE(player.playing());
  host.runUntil(kNoon + 23 * kMinute);  // 12:30
  EXPECT_EQ(player.currentKind(), "clock");
}

TEST_F(AdhanPlayerTest, PreviewVolumeProgressAndSeek) {
  host.sound.lengths[u"C:\\Orvanta\\adhan\\a.mp3"] = 90000;
  EXPECT_FALSE(player.progress());
  // Volume is held between 0.1 and 1.0 and handed to the device in thousandths: 0.05 becomes 0.1,
  // sent as 100, and 7 becomes 1.0, sent as 1000.
  player.preview({"raw:a"}, "", "", 0.05);
  EXPECT_EQ(host.sound.volume, 100) << "volume is raised to 0.1";
  player.setPreviewVolume(7);
  EXPECT_EQ(host.sound.volume, 1000);
  host.runFor(1000);
  auto p = player.progress();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->durationMs, 90000);
  EXPECT_EQ(p->positionMs, 1000);

  host.sound.log.clear();
  // Positions are clamped to the clip: -5 goes to 0 and 200000 to the 90000 ms length.
  player.seek(-5);
  player.seek(200000);
  EXPECT_EQ(host.sound.log, (std::vector<std::string>{"play 0", "play 90000"}));
}

TEST_F(AdhanPlayerTest, SeekWhilePausedMovesWithoutPlaying) {
  player.playTest({"raw:a"}, "", "", 1, true);
  player.pauseActiveAdhan(kTestEventId, host.clock.now, true);
  host.sound.log.clear();
  player.seek(1200);
  EXPECT_EQ(host.sound.log, (std::vector<std::string>{"seek 1200"}));
}

TEST_F(AdhanPlayerTest, AFileThatNeverStartsIsAbandonedAfterThreeSeconds) {
  // Acts like a device that opens a.mp3 but never reports it as playing; other clips and queries
  // go to the ordinary fake.
  class SilentDevice : public testing::FakeSound {
   public:
    using FakeSound::FakeSound;
    std::string status(std::string_view item) override {
      return item == "mode" && openPath == u"C:\\Orvanta\\adhan\\a.mp3" ? "not ready" : FakeSound::status(item);
    }
  };
  VirtualHost h{utc, kNoon};
  SilentDevice silent(h.clock);
  AdhanPlayer p(PlayerSeams{h.clock, utc, &h.timers, silent, h.files}, u"C:\\Orvanta\\adhan\\");
  p.playTest({"raw:a", "raw:b"}, "", "", 1, true);
  // Fourteen polls 200 ms apart make 2800 ms, still inside the limit; the fifteenth, at 3000,
  // gives up on a.mp3 and opens b.mp3.
  for (int i = 0; i < 14; ++i) {
    h.clock.now += 200;
    p.pollPlayback();
  }
  EXPECT_EQ(silent.played.size(), 1u) << "still waiting at 2.8 s";
  h.clock.now += 200;
  p.pollPlayback();
  EXPECT_EQ(silent.played.back(), u"C:\\Orvanta\\adhan\\b.mp3");
}

TEST_F(AdhanPlayerTest, ExistingRawAndUnsafeNames) {
  // The answer keeps the order asked. A name with a path or a dot is refused even where it would
  // lead to a clip: the third last one points back into the same folder.
  EXPECT_EQ(player.existingRaw({"c", "zz", "a", "..\\adhan\\a", "a.mp3", ""}), (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(player.existingRaw({}).empty());
}

TEST_F(AdhanPlayerTest, TimersRouteOnlyTheirIdsAndDestructionIsSilent) {
  EXPECT_FALSE(player.handleTimer(80));
  {
    VirtualHost h{utc, kNoon};
    int calls = 0;
    h.player.setOnPlaybackState([&](bool) { ++calls; });
    h.player.playTest({"raw:a"}, "", "", 1, true);
    calls = 0;
    h.player.~AdhanPlayer();
    // The block's end destroys this player again, so a new one must be built in the same place. It
    // gets no timers, so the check on h.timers sees what the destructor left.
    new (&h.player) AdhanPlayer(PlayerSeams{h.clock, utc, nullptr, h.sound, h.files}, u"");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(h.timers.timers.empty());
    EXPECT_FALSE(h.sound.isOpen);
  }
}

}  // namespace
}  // namespace orvanta::runner
