// Start-up's smaller pieces: the distribution channel, the installation
// settings, the first-frame signal and the adhan platform's call handler.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTemporaryDir>

#include "core/app/binding/first_frame_signal.h"
#include "core/channels/codec/recording_messenger.h"
#include "core/config/distribution_channel.h"
#include "core/config/installation_settings.h"
#include "features/prayer/platform/windows_playback_platform.h"
#include "startup_test_support.h"

namespace orvanta {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;

// Matching is exact and case-sensitive: "Bazaar", the empty text and the unlisted "windows" all
// fall back to development.
TEST(DistributionChannelTest, ParsesBuildTimeText) {
  const std::vector<std::pair<QString, DistributionChannel>> cases = {
      {"windows", DistributionChannel::development}, {"bazaar", DistributionChannel::bazaar},
      {"", DistributionChannel::development},        {"myket", DistributionChannel::myket},
      {"direct", DistributionChannel::direct},       {"web", DistributionChannel::web},
      {"Bazaar", DistributionChannel::development},  {"development", DistributionChannel::development}};
  for (const auto& [text, channel] : cases) {
    EXPECT_EQ(parseDistributionChannel(text), channel) << text.toStdString();
  }
  EXPECT_EQ(distributionChannelId(DistributionChannel::development), "development");
}

// A file that cannot be used gives default settings and no error, so a bad installation file does
// not stop the load.
TEST(InstallationSettingsTest, ReadsTheDsnAndToleratesBadFiles) {
  QTemporaryDir dir;
  // The file object is closed when the lambda returns, so the content is on disk before load opens
  // the path.
  auto write = [&](const char* name, const QByteArray& content) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return dir.filePath(name);
  };
  const QString dsn = "https://0123456789abcdef0123456789abcdef@reports.example/3";
  // The value is written with a space on each side and must come back trimmed; the extra key "x"
  // is ignored.
  EXPECT_EQ(InstallationSettings::load(write("good.json", R"({"crashReportDsn": " )" + dsn.toUtf8() + R"( ", "x": 1})"))
                .crashReportDsn,
            dsn);
  EXPECT_EQ(InstallationSettings::load(dir.filePath("missing.json")), InstallationSettings{});
  EXPECT_EQ(InstallationSettings::load(write("broken.json", "{\"crashReportDsn\": ")), InstallationSettings{});
  EXPECT_EQ(InstallationSettings::load(write("array.json", "[]")), InstallationSettings{});
  EXPECT_EQ(InstallationSettings::load(write("number.json", R"({"crashReportDsn": 5})")), InstallationSettings{});
  const QString token(64, QLatin1Char('a'));
  EXPECT_EQ(InstallationSettings::load(write("token.json", R"({"mapServerToken": ")" + token.toUtf8() + "\"}")).mapServerToken,
            token);
  // A token is 64 lowercase characters. The cases miss by one character either way or by case, and
  // the last reaches 64 only by counting its leading space.
  for (const QByteArray& bad : {QByteArray(63, 'a'), QByteArray(64, 'A'), QByteArray(65, 'a'), QByteArray(" ") + QByteArray(63, 'a')}) {
    EXPECT_TRUE(InstallationSettings::load(write("bad.json", R"({"mapServerToken": ")" + bad + "\"}")).mapServerToken.isEmpty())
        << bad.toStdString();
  }
}

TEST(FirstFrameSignalTest, CompletesWithTheWindowsFirstFrame) {
  testing::ensureApplication();
  FirstFrameSignal signal;
  int emitted = 0;
  QObject::connect(&signal, &FirstFrameSignal::firstFrameRendered, [&] { ++emitted; });
  QQuickWindow window;
  window.resize(64, 64);
  signal.attach(&window);
  // Attaching is not enough: the signal must stay open until the window is shown and has rendered.
  EXPECT_FALSE(signal.isDone());
  window.show();
  ASSERT_TRUE(testing::processEventsUntil([&] { return signal.isDone(); }));
  EXPECT_TRUE(signal.future().isFinished());
  window.update();
  // The predicate never holds, so this only keeps the loop running for its time limit, giving the
  // requested second frame a chance to emit again.
  testing::processEventsUntil([] { return false; }, 50);
  EXPECT_EQ(emitted, 1);
}

// Plays the host's side by delivering calls on the adhan channel, then reads the state the
// platform keeps from them.
TEST(WindowsPlaybackPlatformTest, TakesOverTheAdhanChannelsCalls) {
  channels::RecordingMessenger messenger;
  WindowsPlaybackPlatform platform(messenger);
  EXPECT_TRUE(platform.supportsNativePlayback());
  EXPECT_FALSE(platform.playing());
  EXPECT_EQ(platform.generation(), 0);
  const std::string channel = WindowsPlaybackPlatform::channelName;

  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"playbackState", true})->isSuccess());
  EXPECT_TRUE(platform.playing());

  const EncodableMap adhan{{"id", 210001}, {"at", EncodableValue(std::int64_t{5})}, {"title", "t"}, {"body", "b"}};
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"activeAdhanChanged", adhan})->isSuccess());
  ASSERT_TRUE(platform.activeAdhan());
  // The key pairs id with at, both as 64-bit integers, although the id was sent as a plain int.
  EXPECT_EQ(platform.activeAdhan()->key(), std::make_pair(std::int64_t{210001}, std::int64_t{5}));
  // A call without arguments means that no adhan is active any more, so the stored one is cleared.
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"activeAdhanChanged", {}})->isSuccess());
  EXPECT_EQ(platform.activeAdhan(), std::nullopt);
  // Setting and clearing each count as a change, which takes the generation from 0 to 2.
  EXPECT_EQ(platform.generation(), 2);

  // Anything but true means silence; every notice is answered with null.
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"playbackState", "yes"})->isSuccess());
  EXPECT_FALSE(platform.playing());
  // Even a method the platform has no use for gets a success reply, not a "not implemented" one.
  EXPECT_TRUE(messenger.deliverCall(channel, MethodCall{"somethingElse", {}})->isSuccess());
}

}  // namespace
}  // namespace orvanta
