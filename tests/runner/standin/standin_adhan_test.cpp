// The Linux program's adhan host: the real handler and player over the
// silent sound device and the clips that scripts/setup makes next to the
// program; the app's platform talks to it over the in-process link. And its
// sound through Qt Multimedia, into an ALSA device the test sets up itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "core/channels/in_process_messenger.h"
#include "core/state/provider_container.h"
#include "core/state/providers.h"
#include "features/prayer/platform/windows_playback_platform.h"
#include "runner/standin/mp3_duration.h"
#include "runner/standin/standin_host.h"
#include "runner/standin/system_sound_device.h"
#include "support/console_lines.h"
#include "support/event_loop.h"

namespace orvanta::runner {
namespace {

// Only one application object may exist in a process, so the tests share the first one made. It
// keeps references to argc and argv, which is why these are static.
QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "standin-adhan-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

const QString kSounds = QStringLiteral(ORVANTA_PROGRAM_ADHAN_DIR);

// What a finished task left behind: a value or an exception. If the wait timed out, both are empty
// and done is false.
template <class T>
struct Result {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

// Runs a task to its end from ordinary test code by processing events until it is done. The result
// is shared with the coroutine, so a task that ends after the wait was given up still writes to
// live memory.
template <class T>
Result<T> finish(QCoro::Task<T> task) {
  auto out = std::make_shared<Result<T>>();
  // The task and the result are passed as parameters because these are kept in the coroutine's
  // frame; captures would die with the temporary lambda at the first suspension.
  [](QCoro::Task<T> t, std::shared_ptr<Result<T>> o) -> QCoro::Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(t);
      } else {
        o->value = co_await std::move(t);
      }
    } catch (...) {
      // An exception is stored here and not thrown into the event loop, so the test can look at it
      // later.
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), out);
  EXPECT_TRUE(testing::processEventsUntil([&] { return out->done; }));
  return *out;
}

// The same for a task without a value. An optional of void cannot exist, so success is recorded as
// true.
Result<bool> finishVoid(QCoro::Task<void> task) {
  auto out = std::make_shared<Result<bool>>();
  [](QCoro::Task<void> t, std::shared_ptr<Result<bool>> o) -> QCoro::Task<void> {
    try {
      co_await std::move(t);
      o->value = true;
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), out);
  EXPECT_TRUE(testing::processEventsUntil([&] { return out->done; }));
  return *out;
}

class StandinAdhanHost : public ::testing::Test {
 protected:
  StandinAdhanHost() { app(); }
  // Declared first because the host and the platform are built from its two ends. Members are
  // destroyed in reverse order, so the fixture lets go of both before the link.
  channels::InProcessLink link;
  StandinHost host{link.hostSide(), "1.0.0+1", 1, (kSounds + u'/').toStdU16String(),
                   std::make_unique<SilentSoundDevice>()};
  std::shared_ptr<WindowsPlaybackPlatform> platform = std::make_shared<WindowsPlaybackPlatform>(link.appSide());
};

TEST_F(StandinAdhanHost, EveryVoiceClipIsThereAfterSetup) {
  ASSERT_TRUE(QDir(kSounds).exists()) << "run scripts/setup: it makes the clips in " << kSounds.toStdString();
  // The provider is given the fixture's platform, so its answer comes from the host at the other
  // end of the link.
  state::ProviderContainer scope({adhanPlatformProvider.overrideWithValue(std::shared_ptr<AdhanPlatform>(platform))});
  auto keep = scope.listen(voiceClipsAvailableProvider, [](const state::AsyncValue<bool>&) {});
  ASSERT_TRUE(testing::processEventsUntil([&] { return scope.read(voiceClipsAvailableProvider).hasValue(); }));
  EXPECT_TRUE(scope.read(voiceClipsAvailableProvider).value());
}

TEST_F(StandinAdhanHost, ABuiltInTestPlaySoundsAndAnAddressFindsNoSound) {
  const auto test = finishVoid(platform->playTestAdhan({{"raw:adhan_falnor_miras"}, "t", "b", 0.5, true, "asr"}));
  EXPECT_FALSE(test.error);
  ASSERT_TRUE(testing::processEventsUntil([&] { return platform->playing(); }));
  // A test adhan is reported under the fixed id 399998.
  EXPECT_TRUE(platform->activeAdhan() && platform->activeAdhan()->id == 399998);
  const auto progress = finish(platform->progress());
  // The outer optional tells that the call returned without an exception, the inner one that there
  // is progress to report.
  ASSERT_TRUE(progress.value && *progress.value);
  EXPECT_GT((*progress.value)->duration, 1000) << "the tone's real length";

  // A web address has no clip in the host's folder, so the request fails with noSound; after it
  // nothing may be left playing from the test above.
  const auto url = finishVoid(platform->preview({{"url:https://example.invalid/a.mp3"}, "t", "", 1.0, false, ""}));
  ASSERT_TRUE(url.error);
  try {
    std::rethrow_exception(url.error);
  } catch (const AdhanPlatformError& e) {
    EXPECT_EQ(e.kind(), AdhanPlatformError::Kind::noSound);
  }
  ASSERT_TRUE(testing::processEventsUntil([&] { return !platform->playing(); }));
}

TEST(StandinMp3Duration, FramesOfAGeneratedClipAndBytesWithoutFrames) {
  QFile clip(kSounds + "/voice_middle_clock_0700.mp3");
  ASSERT_TRUE(clip.open(QIODevice::ReadOnly)) << "run scripts/setup";
  const QByteArray bytes = clip.readAll();
  const auto ms = mp3DurationMs(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  ASSERT_TRUE(ms);
  // The bounds are wide because the clip is generated by setup and its exact length is not fixed.
  EXPECT_GT(*ms, 300);
  EXPECT_LT(*ms, 10000);
  EXPECT_FALSE(mp3DurationMs(""));
  EXPECT_FALSE(mp3DurationMs("ID3\x04\x00\x00\x7f\x7f\x7f\x7f"));
  // Bytes of 0xFF match the sync pattern at the start of an MPEG frame, but all ones are not valid
  // as bit rate or sample rate, so no frame may be counted.
  EXPECT_FALSE(mp3DurationMs(std::string(5000, '\xff')));
}

TEST(StandinSilentDevice, KeepsTimeWithoutSound) {
  app();
  // The device reads this variable as its clock, so the test moves time by assigning to it and
  // never waits.
  std::int64_t now = 0;
  SilentSoundDevice device([&] { return now; });
  const auto path = (kSounds + "/adhan_falnor_miras.mp3").toStdU16String();
  ASSERT_TRUE(device.open(path));
  const auto length = std::stoll(device.status("length"));
  // A clip of more than 5 s keeps the moments at 1000 and 3000 ms well before its end.
  EXPECT_GT(length, 5000);
  ASSERT_TRUE(device.playFrom(0));
  now = 1000;
  EXPECT_EQ(device.status("position"), "1000");
  EXPECT_TRUE(device.pause());
  // Two seconds pass while paused, and the position has to stay at 1000.
  now = 3000;
  EXPECT_EQ(device.status("mode"), "paused");
  EXPECT_EQ(device.status("position"), "1000");
  EXPECT_TRUE(device.resume());
  // Playback resumed at 3000 with 1000 ms already played, so the end falls at 2000 + length; this
  // moment is 1000 ms after it.
  now = 3000 + length;
  EXPECT_EQ(device.status("mode"), "stopped");
  EXPECT_FALSE(device.open(u"/nonexistent/x.mp3"));
}

// An audio output for machines without sound hardware or a sound server
// (CI): alsa-lib's "null" device as the default device, in an ALSA
// configuration written where alsa-lib looks for the user's (~/.asoundrc).
// Qt Multimedia's player then sends its sound there through GStreamer.
class NullAlsaOutput {
 public:
  // The old HOME is saved before it is replaced, and the configuration is closed, and so written
  // out, before HOME points to it.
  NullAlsaOutput() : oldHome_(qgetenv("HOME")) {
    QFile rc(home_.filePath(QStringLiteral(".asoundrc")));
    EXPECT_TRUE(rc.open(QIODevice::WriteOnly));
    rc.write("pcm.!default {\n  type null\n}\n");
    rc.close();
    qputenv("HOME", home_.path().toLocal8Bit());
  }
  // HOME is put back first; the scratch folder is deleted after that, when the members are
  // destroyed.
  ~NullAlsaOutput() { qputenv("HOME", oldHome_); }

 private:
  QTemporaryDir home_;
  QByteArray oldHome_;
};


TEST(StandinSystemSound, AClipPlaysThroughQtMultimediaAdvancesAndEnds) {
  app();
  // Has to exist before the device opens its output, since alsa-lib finds the configuration
  // through HOME.
  NullAlsaOutput output;
  MultimediaSoundDevice device;
  const auto path = (kSounds + "/voice_middle_clock_0030.mp3").toStdU16String();
  ASSERT_TRUE(device.open(path)) << "run scripts/setup";
  const std::int64_t length = std::stoll(device.status("length"));
  EXPECT_GT(length, 300) << "known from the file before the player has it";
  EXPECT_TRUE(device.useMilliseconds());
  device.setVolume(500);
  ASSERT_TRUE(device.playFrom(0));
  // The player starts asynchronously, so the mode is polled while events run, with a generous
  // limit for slow machines.
  ASSERT_TRUE(testing::processEventsUntil([&] { return device.status("mode") == "playing"; }, 20000))
      << device.status("mode");
  ASSERT_TRUE(testing::processEventsUntil([&] { return std::stoll(device.status("position")) > 100; }, 20000));
  ASSERT_TRUE(testing::processEventsUntil([&] { return device.status("mode") == "stopped"; }, 30000))
      << "the end arrives";
  // After the end the position stays at the full length and does not return to 0.
  EXPECT_EQ(device.status("position"), std::to_string(length));
  device.close();
  EXPECT_EQ(device.status("mode"), "");
  EXPECT_FALSE(device.open(u"/nonexistent/x.mp3"));
}

TEST(StandinSystemSound, ThePlayerSoundsATestThroughTheOutputAndReportsItsEnd) {
  app();
  NullAlsaOutput output;
  channels::InProcessLink link;
  // The host takes ownership below; this plain pointer is kept to ask about aloud() and is valid
  // only while the host lives. The function passed in answers that an audio output is there.
  auto* sound = new SystemSoundDevice([] { return true; });
  StandinHost host{link.hostSide(), "1.0.0+1", 1, (kSounds + u'/').toStdU16String(),
                   std::unique_ptr<SoundDevice>(sound)};
  auto platform = std::make_shared<WindowsPlaybackPlatform>(link.appSide());
  const auto test = finishVoid(platform->playTestAdhan({{"raw:voice_middle_clock_0030"}, "t", "b", 0.5, true, ""}));
  ASSERT_FALSE(test.error);
  ASSERT_TRUE(testing::processEventsUntil([&] { return platform->playing(); }, 20000));
  EXPECT_TRUE(sound->aloud());
  // Keeps the highest position seen, because a later poll may find no progress once the short clip
  // has ended.
  std::int64_t seen = -1;
  ASSERT_TRUE(testing::processEventsUntil(
      [&] {
        const auto progress = finish(platform->progress());
        if (progress.value && *progress.value) seen = std::max<std::int64_t>(seen, (*progress.value)->position);
        return seen > 100;
      },
      20000))
      << "the position advances";
  ASSERT_TRUE(testing::processEventsUntil([&] { return !platform->playing(); }, 30000)) << "the end arrives";
}

TEST(StandinSystemSound, WithoutAnAudioOutputClipsKeepTheirTimeSilentlyAndTheLogSaysSoOnce) {
  app();
  testing::ConsoleLines console;
  // Answering that there is no output makes the device keep time silently, yet it still reports a
  // length and a playing mode.
  SystemSoundDevice device([] { return false; });
  const auto path = (kSounds + "/voice_middle_clock_0030.mp3").toStdU16String();
  ASSERT_TRUE(device.open(path));
  EXPECT_FALSE(device.aloud());
  EXPECT_GT(std::stoll(device.status("length")), 300);
  ASSERT_TRUE(device.playFrom(0));
  EXPECT_EQ(device.status("mode"), "playing");
  // Opening a second time must not log again: one line is enough for each device.
  device.close();
  ASSERT_TRUE(device.open(path));
  EXPECT_EQ(console.startingWith(QStringLiteral("adhan.no_audio_output: ")).size(), 1);
}

}  // namespace
}  // namespace orvanta::runner
