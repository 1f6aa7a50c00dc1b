/*
 * Drives the adhan channel from the app's side: method calls go through a recording messenger to
 * the channel host, which works a player built on fake time, sound and files. The tests then check
 * the reply, the player's state and the notices sent back. A golden JSON file supplies the calls
 * and agreed replies for the broad check, and the remaining tests make their own calls. Virtual
 * time moves when a test runs the host forward, so results don't depend on real delays.
 */
#include "runner/core/adhan/adhan_channel_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/channels/codec/recording_messenger.h"
#include "host_fakes.h"
#include "runner/core/adhan/adhan_protocol.h"
#include "support/channels/typed_json.h"

namespace orvanta::runner {
namespace {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;
using json = nlohmann::ordered_json;
namespace protocol = adhan_protocol;

// Members are built in this order, and it matters: host takes local, and channelHost takes the
// messenger and host.player, so these must already exist. Destruction runs backwards, so
// channelHost goes before the objects it was given.
struct ChannelFixture : ::testing::Test {
  testing::FixedOffsetTime local{0};
  testing::VirtualHost host{local, 1767225000000};
  channels::RecordingMessenger messenger;
  int raised = 0;
  AdhanChannelHost channelHost{messenger, host.player, [this] { ++raised; }};

  MethodReply call(const std::string& method, EncodableValue args = {}) {
    auto reply = messenger.deliverCall(protocol::kChannelName, MethodCall{method, std::move(args)});
    // This check doesn't end the function, so value_or supplies a reply even when none came and
    // nothing reads an empty optional.
    EXPECT_TRUE(reply) << method << " answered before returning";
    return reply.value_or(MethodReply::notImplemented());
  }
  std::vector<MethodCall> notices() { return messenger.sentCalls(protocol::kChannelName); }
};

// A kind other than the two named ones counts as plain success, and a result value in the fixture
// is not read.
MethodReply goldenReply(const json& r) {
  if (r["kind"] == "error") return MethodReply::error(r["code"], r["message"]);
  if (r["kind"] == "notImplemented") return MethodReply::notImplemented();
  return MethodReply::success();
}

TEST_F(ChannelFixture, AnswersEveryGoldenCallAsAgreed) {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/channels/adhan_golden.json");
  const json golden = json::parse(in);
  host.files.files.insert(u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3");
  for (const auto& c : golden["app_to_host"]) {
    const std::string name = c["name"];
    SCOPED_TRACE(name);
    // A case with no agreed reply is expected to succeed without a value; the two conditions below
    // replace that expectation.
    MethodReply expected = c.contains("reply") ? goldenReply(c["reply"]) : MethodReply::success();
    // A preview of nothing playable says so instead of staying silent.
    if (name == "preview never shows a notification") expected = protocol::noSoundReply();
    // Every clip name the fixture asks about exists here.
    if (c["method"] == "hasRaw") {
      expected = MethodReply::success(protocol::stringListValue(c["reads"]["names"].get<std::vector<std::string>>()));
    }
    const auto actual = call(c["method"], channels::testing::fromTypedJson(c["arguments"]));
    EXPECT_EQ(actual, expected) << actual.debugString() << " instead of " << expected.debugString();

    if (c["method"] == "setSchedule" && c.contains("reads")) {
      const auto& reads = c["reads"];
      ASSERT_EQ(host.player.events().size(), reads["events"].size());
      for (std::size_t i = 0; i < reads["events"].size(); ++i) {
        EXPECT_EQ(host.player.events()[i].id, reads["events"][i]["id"].get<std::int32_t>());
        EXPECT_EQ(host.player.events()[i].at, reads["events"][i]["at"].get<std::int64_t>());
        EXPECT_EQ(host.player.events()[i].title, reads["events"][i]["title"].get<std::string>());
        EXPECT_EQ(host.player.events()[i].sounds, reads["events"][i]["sounds"].get<std::vector<std::string>>());
      }
      // Only the presence of a clock is compared here: a null in the fixture must leave the player
      // without clock settings.
      EXPECT_EQ(host.player.clockSettings().has_value(), !reads["clock"].is_null());
    }
    // The cases share one player, so a sound begun by one is ended before the next call is made.
    host.player.stop();
  }
}

TEST_F(ChannelFixture, QueriesAnswerFromThePlayer) {
  EXPECT_EQ(call("activeAdhan"), MethodReply::success());
  EXPECT_EQ(call("isPlaying"), MethodReply::success(false));
  EXPECT_EQ(call("progress"), MethodReply::success()) << "nothing open: null";
  // The answer keeps the names that have a clip, in the order asked: zz has none and drops out.
  EXPECT_EQ(call("hasRaw", EncodableMap{{"names", EncodableList{"a", "zz", "c"}}}),
            MethodReply::success(EncodableList{"a", "c"}));
  EXPECT_EQ(call("hasRaw", EncodableMap{{"names", EncodableList{}}}), MethodReply::success(EncodableList{}));

  ASSERT_EQ(call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:a"}}, {"title", "آزمایش"}}),
            MethodReply::success());
  EXPECT_EQ(call("isPlaying"), MethodReply::success(true));
  const auto active = call("activeAdhan");
  const auto info = protocol::readActiveAdhan(active.result);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->id, kTestEventId);
  EXPECT_EQ(info->title, "آزمایش");
  EXPECT_TRUE(info->showNotification);

  host.runFor(1200);
  const auto progress = protocol::readProgressReply(call("progress").result);
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->durationMs, 5000);
  EXPECT_GE(progress->positionMs, 1000);

  EXPECT_EQ(call("seek", EncodableMap{{"position", 4000}}), MethodReply::success());
  // Seeking while the sound is playing resumes it from the new position, which the fake device
  // logs as a play command.
  EXPECT_EQ(host.sound.log.back(), "play 4000");
}

TEST_F(ChannelFixture, NotificationsCarryTheStateOfTheMomentAndNeedNoReply) {
  call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:a"}}});
  auto sent = notices();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (MethodCall{"playbackState", true}));
  EXPECT_EQ(sent[1].method, "activeAdhanChanged");
  for (const auto& s : messenger.sent()) EXPECT_FALSE(s.onReply);
  messenger.clearSent();

  // The id and instant together name the adhan. A test play takes the current time as its instant,
  // and no virtual time has passed since it began, so clock.now still matches.
  call("pauseActiveAdhan", EncodableMap{{"id", kTestEventId}, {"at", EncodableValue(host.clock.now)}, {"paused", true}});
  sent = notices();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(protocol::readActiveAdhan(sent[0].arguments)->paused) << "the new paused state";
  messenger.clearSent();

  call("stopActiveAdhan", "399998");
  EXPECT_TRUE(notices().empty()) << "a string argument stops nothing";
  call("stopActiveAdhan", EncodableMap{{"id", kTestEventId}, {"at", EncodableValue(host.clock.now)}});
  sent = notices();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (MethodCall{"playbackState", false}));
  EXPECT_EQ(sent[1], (MethodCall{"activeAdhanChanged", EncodableValue()}));
}

TEST_F(ChannelFixture, TheWindowIsRaisedOnlyForAnActiveAdhan) {
  // Nothing sounds yet, so this first call must not raise the window either; raised is checked
  // after the preview and covers both calls.
  call("showAdhanWindow");
  call("preview", EncodableMap{{"sounds", EncodableList{"raw:a"}}});
  EXPECT_EQ(call("showAdhanWindow"), MethodReply::success());
  EXPECT_EQ(raised, 0) << "a preview is no adhan";
  call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:b"}}});
  call("showAdhanWindow", EncodableList{});
  EXPECT_EQ(raised, 1);
}

TEST_F(ChannelFixture, RequestedPlaysWithNothingToPlayReportIt) {
  EXPECT_EQ(call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:nope"}}}), protocol::noSoundReply());
  EXPECT_EQ(call("preview", EncodableMap{}), protocol::noSoundReply());
  // Muted by the audio mode is not a failure.
  call("setAudioMode", EncodableMap{{"mode", "meeting"}, {"until", EncodableValue(host.clock.now + 60000)}});
  EXPECT_EQ(call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:a"}}}), MethodReply::success());
  EXPECT_EQ(call("isPlaying"), MethodReply::success(false));
}

TEST_F(ChannelFixture, ClockOffAndDetaching) {
  // An empty clock map still counts as clock settings, while the string off leaves the player
  // without them.
  EXPECT_EQ(call("setSchedule", EncodableMap{{"events", EncodableList{}}, {"clock", EncodableMap{}}}),
            MethodReply::success());
  EXPECT_TRUE(host.player.clockSettings());
  EXPECT_EQ(call("setSchedule", EncodableMap{{"events", EncodableList{}}, {"clock", "off"}}), MethodReply::success());
  EXPECT_FALSE(host.player.clockSettings());

  channelHost.detach();
  EXPECT_FALSE(messenger.hasHandler(protocol::kChannelName));
  call("playTestAdhan", EncodableMap{{"sounds", EncodableList{"raw:a"}}});
  // The list covers the whole test, so this also shows that the two schedule changes sent nothing.
  EXPECT_TRUE(notices().empty());
}

}  // namespace
}  // namespace orvanta::runner
