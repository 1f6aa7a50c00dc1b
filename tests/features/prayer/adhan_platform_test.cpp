// The app's adhan platform against the channel's golden table and the real
// host handler, over the in-process link.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/channels/codec/recording_messenger.h"
#include "core/channels/in_process_messenger.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/prayer/platform/windows_playback_platform.h"
#include "qt_app.h"
#include "runner/core/adhan/adhan_call_handler.h"
#include "runner/core/adhan/adhan_protocol.h"
#include "runner/core/host_fakes.h"
#include "support/channels/typed_json.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using json = nlohmann::ordered_json;
using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::testing::fromTypedJson;
namespace protocol = runner::adhan_protocol;

json loadGolden() {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/channels/adhan_golden.json");
  // A file that cannot be opened makes parse throw, so a missing table fails the test instead of
  // passing with no rows.
  return json::parse(in);
}

// Runs a platform call to its end (or failure) on the event loop.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

// Turns an exception into data in the outcome, so that a test can wait for the end first and
// examine the failure afterwards.
template <class T>
QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    out->value = co_await std::move(task);
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

QCoro::Task<void> collectVoid(QCoro::Task<void> task, std::shared_ptr<Outcome<bool>> out) {
  try {
    co_await std::move(task);
    // Marks an end without an exception, as a void task has no value of its own to store.
    out->value = true;
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// A void task picks this overload over the template below, which would need a std::optional<void>
// and not compile.
std::shared_ptr<Outcome<bool>> run(QCoro::Task<void> task) {
  auto out = std::make_shared<Outcome<bool>>();
  auto driver = collectVoid(std::move(task), out);
  // A task that does not finish is reported here, but the caller still gets the outcome, with
  // neither value nor error in it. Tests that need the value check it first.
  EXPECT_TRUE(testing::processEventsUntil([&] { return out->done; }));
  return out;
}

template <class T>
std::shared_ptr<Outcome<T>> run(QCoro::Task<T> task) {
  auto out = std::make_shared<Outcome<T>>();
  auto driver = collect<T>(std::move(task), out);
  EXPECT_TRUE(testing::processEventsUntil([&] { return out->done; }));
  return out;
}

Instant fromMs(std::int64_t ms) { return Instant(std::chrono::milliseconds(ms)); }

// Order and repeats in the list are lost, as the clock config holds its days and minutes as sets.
std::set<int> intSet(const json& list) { return std::set<int>(list.begin(), list.end()); }

// The host of the in-process link: the real call handler and player over
// fakes, recording every call it answers.
class AdhanPlatformLink : public ::testing::Test {
 protected:
  AdhanPlatformLink() {
    // The Qt application has to exist before the channels are used, since the tests wait by
    // running its event loop.
    testing::qtApp();
    hostChannel.setMethodCallHandler([this](const MethodCall& call, channels::MethodResponder out) {
      // Recorded before the handler runs, so a call is counted whatever the answer to it is.
      received.push_back(call);
      out.reply(runner::handleAdhanCall(call, player, {}));
    });
    // The host's two notices, as the real channel host sends them.
    player.setOnPlaybackState([this](bool playing) { hostChannel.notify(protocol::method::kPlaybackState, playing); });
    player.setOnActiveAdhanChanged([this] {
      // With no active adhan a null value is sent, which the app takes as nothing sounding.
      const auto& active = player.activeAdhan();
      hostChannel.notify(protocol::method::kActiveAdhanChanged,
                         active ? protocol::activeAdhanValue(*active, player.paused()) : EncodableValue());
    });
  }

  // The host's reading of the last call, in the golden table's terms.
  json hostReads() {
    // Needs at least one received call; the golden test checks the number before it asks for this
    // reading.
    const MethodCall& call = received.back();
    const auto& m = call.method;
    const auto& a = call.arguments;
    if (m == protocol::method::kSetSchedule) {
      const auto s = protocol::readSetSchedule(a);
      json events = json::array();
      // An event's lead is left out of this reading, so the golden comparison does not cover it.
      for (const auto& e : s->events) {
        events.push_back(json{{"id", e.id}, {"at", e.at}, {"kind", e.kind}, {"sounds", e.sounds}, {"title", e.title},
                              {"body", e.body}, {"volume", e.volume}, {"showNotification", e.showNotification},
                              {"prayerTime", e.prayerTime}});
      }
      // A schedule without a clock reads as null, matching the null that appCallFor looks for in
      // the row.
      json clock = nullptr;
      if (s->clock) {
        const auto& c = *s->clock;
        clock = json{{"step", c.step},     {"from", c.from},       {"to", c.to},     {"title", c.title},
                     {"volume", c.volume}, {"minutes", c.minutes}, {"days", c.days}};
      }
      return json{{"events", events}, {"clock", clock}};
    }
    if (m == protocol::method::kSetAudioMode) {
      const auto mode = protocol::readSetAudioMode(a);
      return json{{"mode", mode->mode}, {"until", mode->until}};
    }
    // Both plays carry the same fields and differ only in the reader used.
    if (m == protocol::method::kPlayTestAdhan || m == protocol::method::kPreview) {
      const auto p = m == protocol::method::kPreview ? protocol::readPreview(a) : protocol::readPlayTest(a);
      return json{{"sounds", p->sounds}, {"title", p->title}, {"body", p->body}, {"volume", p->volume},
                  {"showNotification", p->showNotification}};
    }
    if (m == protocol::method::kPreviewVolume) return json{{"volume", protocol::readPreviewVolume(a)}};
    if (m == protocol::method::kStopPrayer) return json{{"name", protocol::readStopPrayer(a)}};
    if (m == protocol::method::kSeek) return json{{"position", protocol::readSeekPosition(a)}};
    if (m == protocol::method::kHasRaw) return json{{"names", protocol::readHasRawNames(a)}};
    // What remains are the calls that stop or pause the active adhan, which share one key of id,
    // instant and paused state.
    const auto key = protocol::readActiveAdhanKey(a);
    return json{{"id", key->id}, {"at", key->at}, {"paused", key->paused}};
  }

  // Makes the app send the call whose host reading the row gives.
  QCoro::Task<void> appCallFor(const std::string& m, const json& r) {
    // The work is done in an ordinary function that hands back the platform's own task, not in a
    // coroutine, so the references to the row are used only before it returns. JSON values convert
    // to each parameter's type on the way.
    if (m == "setSchedule") {
      std::vector<AdhanScheduleEvent> events;
      for (const auto& e : r["events"]) {
        events.push_back(AdhanScheduleEvent{e["id"], fromMs(e["at"]), e["kind"], e["sounds"], e["title"], e["body"],
                                            e["volume"], e["showNotification"], e["prayerTime"], 0});
      }
      std::optional<SpeakingClockConfig> clock;
      if (!r["clock"].is_null()) {
        const auto& c = r["clock"];
        // The language is a fixed value here and is not among the fields that hostReads compares.
        clock = SpeakingClockConfig{c["step"],           c["from"], c["to"], c["title"], "fa", c["volume"],
                                    intSet(c["days"]), intSet(c["minutes"])};
      }
      return platform.setSchedule(std::move(events), clock, true, "fa", 0.8);
    }
    if (m == "setAudioMode") return platform.setAudioMode(r["mode"], r["until"]);
    if (m == "playTestAdhan" || m == "preview") {
      AdhanPlayRequest request{r["sounds"], r["title"], r["body"], r["volume"], r["showNotification"], "asr"};
      return m == "preview" ? platform.preview(std::move(request)) : platform.playTestAdhan(std::move(request));
    }
    if (m == "previewVolume") return platform.setPreviewVolume(r["volume"]);
    if (m == "stopPrayer") return platform.stopPrayer(r["name"]);
    if (m == "seek") return platform.seek(r["position"]);
    if (m == "hasRaw") {
      // existingRaw gives a set, so this wrapper awaits it and drops the answer to fit the void
      // return type. Names and platform are passed as parameters because captures would be gone
      // with the temporary lambda if the coroutine suspends.
      return [](AdhanPlatform& p, std::vector<std::string> names) -> QCoro::Task<void> {
        auto asking = p.existingRaw(std::move(names));
        co_await std::move(asking);
      }(platform, r["names"]);
    }
    WindowsAdhanPlayback adhan{r["id"], r["at"], "", "", false, true};
    if (m == "stopActiveAdhan") return platform.stopActiveAdhan(adhan);
    // Pausing toggles: the app sends the opposite of the playback's present state. For a row that
    // reads paused as true, the adhan must therefore start as not paused.
    adhan.paused = !r["paused"].get<bool>();
    return platform.pauseActiveAdhan(adhan);
  }

  // Members are built in this order, which matters: the host channel and the platform each take a
  // side of the link, the host takes the local time, and player refers into the host.
  channels::InProcessLink link;
  channels::BasicMethodChannel hostChannel{link.hostSide(), protocol::kChannelName};
  runner::testing::FixedOffsetTime local;
  runner::testing::VirtualHost host{local};
  runner::AdhanPlayer& player = host.player;
  WindowsPlaybackPlatform platform{link.appSide()};
  std::vector<MethodCall> received;
};

TEST_F(AdhanPlatformLink, HostReadsWhatTheAppSendsAsTheGoldenTableSays) {
  const json golden = loadGolden();
  int checked = 0;
  for (const auto& row : golden["app_to_host"]) {
    if (!row.contains("reads")) continue;  // arguments the app never sends
    SCOPED_TRACE(row["name"].get<std::string>());
    // Emptied for each row, so the check for one call below concerns this row alone.
    received.clear();
    run(appCallFor(row["method"], row["reads"]));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, row["method"].get<std::string>());
    EXPECT_EQ(hostReads(), row["reads"]);
    ++checked;
  }
  // Rows without a reading are skipped silently, so the exact number catches rows that lost
  // theirs. Adding a row with a reading means raising it.
  EXPECT_EQ(checked, 20);
}

TEST_F(AdhanPlatformLink, AppReadsWhatTheHostSendsAsTheGoldenTableSays) {
  const json golden = loadGolden();
  int checked = 0;
  for (const auto& row : golden["host_to_app"]) {
    SCOPED_TRACE(row["name"].get<std::string>());
    const std::string m = row["method"];
    const EncodableValue value = fromTypedJson(row["arguments"]);
    const json& expected = row["app_reads"];
    if (m == "activeAdhanChanged" || m == "playbackState") {
      hostChannel.notify(m, value);
      // Taken after the notice is sent, yet still the old number, because the link delivers only
      // once the event loop runs.
      const int before = platform.generation();
      ASSERT_TRUE(testing::processEventsUntil([&] {
        // An adhan notice is awaited by generation and not by value: a notice of none, arriving
        // when there is already none, changes nothing else that could be seen.
        return m == "playbackState" ? platform.playing() == expected.get<bool>() : platform.generation() > before;
      }));
      if (m == "activeAdhanChanged") {
        const auto& a = platform.activeAdhan();
        const json read = a ? json{{"id", a->id},     {"at", a->at},         {"title", a->title},
                                   {"body", a->body}, {"paused", a->paused}, {"showNotification", a->showNotification}}
                            : json(nullptr);
        EXPECT_EQ(read, expected);
      }
      ++checked;
      continue;
    }
    // Replies: the host answers the app's call with the row's value.
    hostChannel.setMethodCallHandler([&](const MethodCall&, channels::MethodResponder out) { out.success(value); });
    if (m == "progress") {
      const auto out = run(platform.progress());
      // Two optionals are nested here. The outer one says that the call finished; the inner one is
      // empty when the host reports no progress.
      ASSERT_TRUE(out->value);
      const auto& p = *out->value;
      const json read = p ? json{{"position", p->position}, {"duration", p->duration}} : json(nullptr);
      EXPECT_EQ(read, expected);
    } else if (m == "hasRaw") {
      const auto out = run(platform.existingRaw({"a"}));
      ASSERT_TRUE(out->value);
      // The names pass through a set, so the row has to list them sorted and without repeats.
      EXPECT_EQ(json(std::vector<std::string>(out->value->begin(), out->value->end())), expected);
    } else {
      // A row with an unknown method fails and is not counted, so the table cannot grow past what
      // this test can read.
      ADD_FAILURE() << "no reader for " << m;
      continue;
    }
    ++checked;
  }
  // Every row was read: a table that lost rows must not pass with fewer.
  EXPECT_EQ(checked, 10);
}

TEST_F(AdhanPlatformLink, PlaysThatFindNoSoundAreAnErrorOfTheirOwn) {
  const auto out = run(platform.preview({{"url:https://example.invalid/a.mp3"}, "t", "", 1.0, false, ""}));
  // Must stop the test when empty, since rethrowing a null exception pointer is undefined.
  ASSERT_TRUE(out->error);
  try {
    std::rethrow_exception(out->error);
  } catch (const AdhanPlatformError& e) {
    EXPECT_EQ(e.kind(), AdhanPlatformError::Kind::noSound);
    EXPECT_EQ(AdhanPlatformError::noSoundText(AppLanguage::english), "This sound is not on this computer.");
    EXPECT_EQ(AdhanPlatformError::noSoundText(AppLanguage::persian), "این صدا روی این رایانه نیست.");
    EXPECT_EQ(AdhanPlatformError::noSoundText(AppLanguage::arabic), "هذا الصوت غير موجود على هذا الحاسوب.");
  }

  // The host turns raw:adhan_falnor_miras into this path. The fake needs the file to exist and a
  // length for its sound before it can play.
  host.files.files.insert(u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3");
  host.sound.lengths[u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3"] = 5000;
  EXPECT_TRUE(run(platform.playTestAdhan({{"raw:adhan_falnor_miras"}, "t", "", 1.0, true, "asr"}))->value);
  // The playing state comes in a notice of its own, not in the reply to the call, so the end of
  // run() is not enough to see it.
  ASSERT_TRUE(testing::processEventsUntil([&] { return platform.playing(); }));
  // Read without a further wait, so the notice of the active adhan must arrive no later than the
  // one of the playing state.
  EXPECT_TRUE(platform.activeAdhan() && platform.activeAdhan()->id == 399998);
}

TEST_F(AdhanPlatformLink, ANoticeArrivingWhileARefreshWaitsWins) {
  host.files.files.insert(u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3");
  host.sound.lengths[u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3"] = 5000;
  auto out = std::make_shared<Outcome<bool>>();
  // The host sounds a test adhan; the refresh's reply says so, but a notice
  // that nothing sounds arrives before that reply.
  player.playTest({"raw:adhan_falnor_miras"}, "t", "", 1.0, true);
  // The task starts running at once, so the refresh request goes out before the notice on the next
  // line. The host answers it only when the event loop runs, which puts the reply behind that
  // notice.
  auto driver = collectVoid(platform.refreshActiveAdhan(), out);
  hostChannel.notify(protocol::method::kActiveAdhanChanged, EncodableValue());
  ASSERT_TRUE(testing::processEventsUntil([&] { return out->done; }));
  // Were the late reply applied, the test adhan would be back here although the newer notice said
  // that nothing sounds.
  EXPECT_EQ(platform.activeAdhan(), std::nullopt);
}

TEST(AdhanPlatformValues, ProgressFractionAndHostNotices) {
  testing::qtApp();
  // The fraction is held between 0 and 1: 70000 of 60000 gives 1, and a negative position gives 0.
  // A duration of 0 gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ((PlaybackProgress{70000, 60000}).fraction(), 1.0);
  EXPECT_DOUBLE_EQ((PlaybackProgress{-5, 60000}).fraction(), 0.0);
  EXPECT_DOUBLE_EQ((PlaybackProgress{5, 0}).fraction(), 0.0);
  EXPECT_DOUBLE_EQ((PlaybackProgress{15000, 60000}).fraction(), 0.25);

  // This messenger hands a call to the platform and returns the reply directly, so the checks need
  // no event loop.
  channels::RecordingMessenger messenger;
  WindowsPlaybackPlatform platform(messenger);
  EXPECT_TRUE(platform.supportsNativePlayback());
  const std::string channel = WindowsPlaybackPlatform::channelName;
  int changes = 0;
  QObject::connect(&platform, &WindowsPlaybackPlatform::activeAdhanChanged, [&] { ++changes; });
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"playbackState", true})->isSuccess());
  EXPECT_TRUE(platform.playing());
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"playbackState", 1})->isSuccess());
  EXPECT_FALSE(platform.playing()) << "only the value true means playing";
  const EncodableMap adhan{{"id", "7"}, {"at", 1}, {"title", ""}, {"body", ""}};
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"activeAdhanChanged", adhan})->isSuccess());
  // The notice is still answered with success; a malformed adhan is read as none, not reported
  // back as an error.
  EXPECT_EQ(platform.activeAdhan(), std::nullopt) << "a string id is no adhan";
  EXPECT_EQ(changes, 0) << "none replacing none";
  // The generation counts notices, not changes: it went up although the signal was not sent.
  EXPECT_EQ(platform.generation(), 1);
  // An unknown method is answered with success as well.
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"somethingElse", {}})->isSuccess());
}

TEST(AdhanPlatformValues, TheGenericChannelSendsTheScheduleAsJsonText) {
  testing::qtApp();
  channels::RecordingMessenger messenger;
  MethodChannelAdhanPlatform platform(messenger);
  EXPECT_FALSE(platform.supportsNativePlayback());
  // Kept in a variable while it waits for its reply; the call itself is already sent when the
  // messenger is read below.
  auto task = platform.setSchedule({AdhanScheduleEvent{210000, fromMs(5), "pre", {"raw:a"}, "t", "b", 0.5, true,
                                                       "fajr", 5}},
                                   std::nullopt, true, "en", 0.7);
  const auto calls = messenger.sentCalls("ir.velloria/adhan");
  ASSERT_EQ(calls.size(), 1u);
  const auto* args = calls[0].arguments.asMap();
  ASSERT_TRUE(args);
  // The list travels as one string of JSON, not as nested channel values, and here lead is part of
  // it.
  EXPECT_EQ(*args->find("events")->asString(),
            R"([{"id":210000,"at":5,"kind":"pre","sounds":["raw:a"],"title":"t","body":"b","volume":0.5,)"
            R"("showNotification":true,"prayerTime":"fajr","lead":5}])");
  // A missing clock is sent as an explicit null, so the key is there in either case.
  EXPECT_TRUE(args->find("clock")->isNull());
  EXPECT_EQ(*args->find("speakerLanguage")->asString(), "en");
  // Gives the waiting call its reply, so the task can finish before the test ends.
  messenger.answer(0, channels::MethodReply::success());
}

}  // namespace
}  // namespace orvanta
