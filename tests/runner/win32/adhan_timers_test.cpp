// The adhan player on real window timers: a scheduled event and a speaking-
// clock chime fall due within a second and play through WM_TIMER alone.
#include <gtest/gtest.h>

#include "runner/core/adhan/adhan_protocol.h"
#include "runner/core/adhan/speaking_clock.h"
#include "runner/win32/app_window.h"
#include "runner/win32/standin_engine.h"
#include "runner/win32/win32_seams.h"
#include "win32_test_support.h"

namespace orvanta::runner {
namespace {

// The system clock moved by a fixed amount, so that a quarter hour begins
// shortly after the test starts.
class ShiftedClock : public HostClock {
 public:
  std::int64_t shift = 0;
  std::int64_t nowMs() const override { return real.nowMs() + shift; }
  SystemClock real;
};

// Every file "plays" for 150 ms.
class ShortSounds : public SoundDevice {
 public:
  explicit ShortSounds(const HostClock& clock) : clock_(clock) {}
  std::vector<std::u16string> played;
  bool open(const std::u16string& path) override {
    current_ = path;
    return true;
  }
  bool useMilliseconds() override { return true; }
  void setVolume(int) override {}
  bool playFrom(std::int64_t) override {
    played.push_back(current_);
    started_ = clock_.nowMs();
    return true;
  }
  bool seekTo(std::int64_t) override { return true; }
  bool pause() override { return true; }
  bool resume() override { return true; }
  std::string status(std::string_view item) override {
    if (item != "mode") return "150";
    return clock_.nowMs() - started_ < 150 ? "playing" : "stopped";
  }
  void close() override {}

 private:
  const HostClock& clock_;
  std::u16string current_;
  std::int64_t started_ = 0;
};

class EveryFile : public FileProbe {
 public:
  bool isRegularFile(const std::u16string&) const override { return true; }
};

TEST(AdhanTimers, ScheduledEventAndChimeFireOnWindowTimers) {
  ShiftedClock clock;
  WindowsLocalTime local;
  ShortSounds sounds(clock);
  EveryFile files;

  ClockSettings chimes;
  chimes.from = 0;
  chimes.to = 23;
  chimes.minutes = {0, 15, 30, 45};
  AppWindow window(EngineProject{}, false, &StandinEngine::Make,
                   AdhanServices{&clock, &local, &sounds, &files, u"C:\\Orvanta\\adhan\\"});
  ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
  auto& player = window.GetAdhanChannel()->Player();

  const std::int64_t real = clock.real.nowMs();
  const auto boundary = nextChime(chimes, local, real + 60000);
  ASSERT_TRUE(boundary);
  clock.shift = *boundary - 900 - real;  // the next quarter hour begins 0.9 s from now

  AdhanEvent adhan;
  adhan.id = 210000;
  adhan.at = clock.nowMs() + 300;
  adhan.kind = "adhan";
  adhan.sounds = {"raw:adhan_falnor_miras"};
  adhan.title = "اذان";
  player.setSchedule({adhan}, chimes);

  ASSERT_TRUE(testing::PumpUntil([&] { return sounds.played.size() >= 2 && !player.playing(); }, 5000))
      << "played " << sounds.played.size();
  // The chime is one clip on the hour and half hour, two at a quarter past or to.
  ASSERT_GE(sounds.played.size(), 2u);
  ASSERT_LE(sounds.played.size(), 3u);
  EXPECT_EQ(sounds.played[0], u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3");
  const std::u16string clip = u"C:\\Orvanta\\adhan\\voice_middle_clock_";
  EXPECT_EQ(sounds.played[1].substr(0, clip.size()), clip);

  // What the app heard, in order.
  std::vector<std::string> heard;
  for (const auto& call : engine.Recorder().sentCalls(adhan_protocol::kChannelName)) {
    if (call.method == adhan_protocol::method::kPlaybackState) {
      heard.push_back(adhan_protocol::readPlaybackState(call.arguments) ? "playing" : "silent");
    } else {
      const auto active = adhan_protocol::readActiveAdhan(call.arguments);
      heard.push_back(active ? "active " + std::to_string(active->id) + " " + active->title : "active none");
    }
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"playing", "active 210000 اذان", "silent", "active none", "playing",
                                             "silent"}));
}

}  // namespace
}  // namespace orvanta::runner
