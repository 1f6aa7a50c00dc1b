/*
 * Checks both directions of the adhan channel's message format against a golden JSON file.
 * Arguments are turned from typed JSON into channel values, read by the protocol functions, and
 * written back as plain JSON to compare with the fixture. App-to-host calls go through hostView,
 * and host-to-app messages through appView. Two further tests build values directly to pin integer
 * widths, clamping and the handling of bad text.
 */
#include "runner/core/adhan/adhan_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/channels/typed_json.h"

namespace orvanta::runner::adhan_protocol {
namespace {

using json = nlohmann::ordered_json;
using channels::testing::fromTypedJson;

json loadGolden() {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/channels/adhan_golden.json");
  return json::parse(in);
}

// ordered_json compares objects in key order, so the keys here and in the helpers below must be
// listed in the order the fixture uses.
json eventJson(const AdhanEvent& e) {
  return json{{"id", e.id},       {"at", e.at},       {"kind", e.kind},
              {"sounds", e.sounds}, {"title", e.title}, {"body", e.body},
              {"volume", e.volume}, {"showNotification", e.showNotification}, {"prayerTime", e.prayerTime}};
}

json clockJson(const ClockSettings& c) {
  return json{{"step", c.step},     {"from", c.from},       {"to", c.to},     {"title", c.title},
              {"volume", c.volume}, {"minutes", c.minutes}, {"days", c.days}};
}

json playJson(const PlayArgs& p) {
  return json{{"sounds", p.sounds}, {"title", p.title}, {"body", p.body}, {"volume", p.volume},
              {"showNotification", p.showNotification}};
}

json replyJson(const MethodReply& r) {
  // The result is written as null whatever the reply holds; hostView makes no success reply with a
  // value, so nothing is lost.
  if (r.isSuccess()) return json{{"kind", "success"}, {"result", nullptr}};
  if (r.isError()) return json{{"kind", "error"}, {"code", r.code}, {"message", r.message}};
  return json{{"kind", "notImplemented"}};
}

// The host's reading of a call, or the reply its arguments alone decide.
struct HostView {
  // Either can be empty, and setSchedule fills both when it can be read. A readable test play or
  // preview sets no reply, because that depends on what the player does.
  std::optional<json> reads;
  std::optional<MethodReply> reply;
};

HostView hostView(const std::string& m, const EncodableValue& args) {
  HostView v;
  if (m == method::kSetSchedule) {
    if (auto s = readSetSchedule(args)) {
      json events = json::array();
      for (const auto& e : s->events) events.push_back(eventJson(e));
      // A schedule without a clock is shown as an explicit null, so the key is present either way.
      v.reads = json{{"events", events}, {"clock", s->clock ? clockJson(*s->clock) : json(nullptr)}};
      v.reply = MethodReply::success();
    } else {
      v.reply = invalidScheduleReply();
    }
  } else if (m == method::kSetAudioMode) {
    if (auto a = readSetAudioMode(args)) {
      v.reads = json{{"mode", a->mode}, {"until", a->until}};
    } else {
      v.reply = MethodReply::notImplemented();
    }
  } else if (m == method::kPlayTestAdhan) {
    if (auto p = readPlayTest(args)) v.reads = playJson(*p);
    else v.reply = invalidTestReply();
  } else if (m == method::kPreview) {
    if (auto p = readPreview(args)) v.reads = playJson(*p);
    else v.reply = invalidPreviewReply();
  } else if (m == method::kPreviewVolume) {
    v.reads = json{{"volume", readPreviewVolume(args)}};
  } else if (m == method::kStopPrayer) {
    v.reads = json{{"name", readStopPrayer(args)}};
  } else if (m == method::kSeek) {
    v.reads = json{{"position", readSeekPosition(args)}};
  } else if (m == method::kHasRaw) {
    v.reads = json{{"names", readHasRawNames(args)}};
  } else if (m == method::kStopActiveAdhan || m == method::kPauseActiveAdhan) {
    if (auto k = readActiveAdhanKey(args)) v.reads = json{{"id", k->id}, {"at", k->at}, {"paused", k->paused}};
    else v.reply = MethodReply::notImplemented();
  } else {
    // Methods not named above end up here, and the reply is compared just where the fixture lists
    // one.
    v.reply = MethodReply::notImplemented();
  }
  return v;
}

json appView(const std::string& m, const EncodableValue& value) {
  if (m == method::kActiveAdhanChanged) {
    auto a = readActiveAdhan(value);
    if (!a) return nullptr;
    return json{{"id", a->id},         {"at", a->at},         {"title", a->title},
                {"body", a->body},     {"paused", a->paused}, {"showNotification", a->showNotification}};
  }
  if (m == method::kPlaybackState) return readPlaybackState(value);
  if (m == method::kProgress) {
    auto p = readProgressReply(value);
    if (!p) return nullptr;
    return json{{"position", p->positionMs}, {"duration", p->durationMs}};
  }
  if (m == method::kHasRaw) return readHasRawReply(value);
  // The null returned after this could equal a null in the fixture, so the failure is recorded
  // here to keep an unknown method from passing.
  ADD_FAILURE() << "no app reading for " << m;
  return nullptr;
}

TEST(AdhanProtocolGolden, HostReadsEveryAppMessage) {
  const json golden = loadGolden();
  ASSERT_EQ(golden["channel"], kChannelName);
  for (const auto& c : golden["app_to_host"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const auto view = hostView(c["method"], fromTypedJson(c["arguments"]));
    if (c.contains("reads")) {
      ASSERT_TRUE(view.reads);
      EXPECT_EQ(*view.reads, c["reads"]) << view.reads->dump();
    }
    if (c.contains("reply")) {
      ASSERT_TRUE(view.reply);
      EXPECT_EQ(replyJson(*view.reply), c["reply"]);
    }
  }
}

TEST(AdhanProtocolGolden, AppReadsEveryHostMessage) {
  const json golden = loadGolden();
  for (const auto& c : golden["host_to_app"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    EXPECT_EQ(appView(c["method"], fromTypedJson(c["arguments"])), c["app_reads"]);
  }
}

TEST(AdhanProtocol, HostValuesUseTheAgreedWidthsAndReadBack) {
  AdhanEvent e;
  e.id = 399998;
  // 5 would fit in 32 bits, but the instant must be sent as 64 bits whatever its size, as the
  // width check below shows.
  e.at = 5;
  e.title = "آزمایش";
  const auto value = activeAdhanValue(e, true);
  const auto& map = *value.asMap();
  EXPECT_TRUE(map.find("id")->is<std::int32_t>());
  EXPECT_TRUE(map.find("at")->is<std::int64_t>());
  EXPECT_EQ(readActiveAdhan(value), (ActiveAdhanInfo{399998, 5, "آزمایش", "", true, true}));

  // A zero duration means there is no progress to report, so the value is null; below, a negative
  // position is raised to 0.
  EXPECT_TRUE(progressValue(10, 0).isNull());
  EXPECT_EQ(readProgressReply(progressValue(-3, 20)), (PlaybackProgress{0, 20}));
  EXPECT_TRUE(progressValue(1, 20).asMap()->find("duration")->is<std::int32_t>());
}

TEST(AdhanProtocol, InvalidUtf8TitlesReadAsEmpty) {
  // The bytes FF and FE never occur in valid UTF-8. The bad title is emptied on its own and the
  // body beside it survives.
  const EncodableMap m{{"title", std::string("\xff\xfe")}, {"body", "ok"}};
  const auto e = readEvent(m);
  EXPECT_EQ(e.title, "");
  EXPECT_EQ(e.body, "ok");
}

}  // namespace
}  // namespace orvanta::runner::adhan_protocol
