/*
 * Checks the command texts that MciSoundDevice sends, first alone and then under a real
 * AdhanPlayer. Player calls become device calls, the device turns them into text, and ScriptedMci
 * records the text and answers status queries. The playback tests move the clock by hand and call
 * the player's timer handler, so playback advances only through poll() and the scripted modes.
 * Tests empty the record with take() between steps, which makes each comparison cover just the
 * latest step.
 */
#include "runner/core/adhan/mci_sound_device.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "host_fakes.h"
#include "runner/core/text_utf.h"

namespace orvanta::runner {
namespace {

// Records every command text and answers status queries from a script.
class ScriptedMci : public MciPort {
 public:
  std::vector<std::string> commands;
  std::map<std::string, std::deque<std::string>> statusReplies;  // item -> replies; last one repeats
  // Compared with the start of the text, so "status" fails all queries while a longer prefix can
  // fail the opening of a single file.
  std::set<std::string> failing;  // command prefixes that fail

  std::uint32_t send(const std::u16string& command, std::u16string* reply) override {
    const std::string text = utf16ToUtf8(command);
    // Recorded before the failure check, so refused commands appear in the list too.
    commands.push_back(text);
    for (const auto& prefix : failing) {
      if (text.rfind(prefix, 0) == 0) return 263;  // MCIERR_INVALID_DEVICE_NAME
    }
    if (reply && text.rfind("status orvanta_adhan ", 0) == 0) {
      // 21 is the length of "status orvanta_adhan ", which leaves the item name. An item without a
      // script gets an empty queue here and then succeeds with the reply untouched.
      auto& queue = statusReplies[text.substr(21)];
      if (queue.empty()) return 0;
      *reply = utf8ToUtf16(queue.front());
      // Keeping the last reply makes {"playing", "stopped"} read as playing once and stopped from
      // then on.
      if (queue.size() > 1) queue.pop_front();
    }
    return 0;
  }
  std::vector<std::string> take() { return std::exchange(commands, {}); }
};

TEST(MciSoundDevice, SendsTheExactCommandTexts) {
  ScriptedMci mci;
  MciSoundDevice device(mci);
  // The space in the name shows why the path has to be quoted in the command.
  EXPECT_TRUE(device.open(u"C:\\Orvanta\\adhan\\a b.mp3"));
  EXPECT_TRUE(device.useMilliseconds());
  device.setVolume(700);
  EXPECT_TRUE(device.playFrom(0));
  EXPECT_TRUE(device.seekTo(1234));
  EXPECT_TRUE(device.pause());
  EXPECT_TRUE(device.resume());
  mci.statusReplies["length"] = {"81234"};
  EXPECT_EQ(device.status("length"), "81234");
  EXPECT_EQ(device.status("mode"), "") << "no reply text";
  device.close();
  EXPECT_EQ(mci.take(), (std::vector<std::string>{
                            "open \"C:\\Orvanta\\adhan\\a b.mp3\" type mpegvideo alias orvanta_adhan",
                            "set orvanta_adhan time format milliseconds",
                            "setaudio orvanta_adhan volume to 700",
                            "play orvanta_adhan from 0",
                            "seek orvanta_adhan to 1234",
                            "pause orvanta_adhan",
                            "resume orvanta_adhan",
                            "status orvanta_adhan length",
                            "status orvanta_adhan mode",
                            "close orvanta_adhan",
                        }));
  // A reply is scripted as well, so the empty result can come only from the failed send.
  mci.failing = {"status"};
  mci.statusReplies["mode"] = {"playing"};
  EXPECT_EQ(device.status("mode"), "") << "a failed query reads as empty";
}

TEST(MciSoundDevice, PathsThatCouldChangeTheCommandAreNeverSent) {
  ScriptedMci mci;
  MciSoundDevice device(mci);
  // The explicit length of 10 carries the embedded zero into the string; without it the text would
  // end at "a".
  const std::u16string unsafe[] = {
      u"C:\\a.mp3\" alias other",  // would close the quotes and rename the device
      u"C:\\a\r\nclose all.mp3",
      std::u16string(u"C:\\a\0b.mp3", 10),
      u"",
  };
  // Refusal happens before the port is reached, so not even a failed command is recorded.
  for (const auto& path : unsafe) EXPECT_FALSE(device.open(path));
  EXPECT_TRUE(mci.commands.empty());
  // Quote-free text that looks like command words stays inside the quotes.
  EXPECT_TRUE(device.open(u"C:\\x alias y wait.mp3"));
  EXPECT_EQ(mci.commands.back(), "open \"C:\\x alias y wait.mp3\" type mpegvideo alias orvanta_adhan");
}

// The player on the real command texts: a playlist of three references where
// one cannot be resolved and one cannot be opened.
struct MciPlayback : ::testing::Test {
  // Inside this namespace `testing` means orvanta::runner::testing from host_fakes.h; GoogleTest's
  // own namespace needs the leading `::`.
  testing::FixedOffsetTime local{0};
  testing::FakeClock clock;
  testing::FakeTimers timers{clock};
  testing::FakeFiles files;
  ScriptedMci mci;
  MciSoundDevice device{mci};
  // Kept last because members are built in order and the player is wired to those above it.
  AdhanPlayer player{PlayerSeams{clock, local, &timers, device, files}, u"C:\\O\\adhan\\"};

  // Calls the handler directly, whether or not the timer is armed; FakeTimers only shows here what
  // the player has set or killed.
  void poll(int times) {
    for (int i = 0; i < times; ++i) {
      clock.now += kPlaybackPollMs;
      player.handleTimer(kPlaybackTimerId);
    }
  }
};

TEST_F(MciPlayback, PlaysThePlaylistInOrderSkippingWhatFailsAndEnds) {
  files.files = {u"C:\\O\\adhan\\a.mp3", u"C:\\O\\adhan\\b.mp3", u"C:\\O\\adhan\\c.mp3"};
  // The prefix reaches to the closing quote, so it fails b.mp3 alone.
  mci.failing = {"open \"C:\\O\\adhan\\b.mp3\""};
  // One queue serves all files in turn: a takes the first playing and stopped, c the second pair.
  // b uses none, as it never opens.
  mci.statusReplies["mode"] = {"playing", "stopped", "playing", "stopped"};
  clock.now = 1000;
  // The url reference and the missing file leave no trace in the commands, while b is found on
  // disk and fails only when its turn comes. Volume 0.44 is sent as 440.
  ASSERT_EQ(player.preview({"url:https://x.invalid/z.mp3", "raw:a", "raw:missing", "raw:b", "raw:c"}, "", "", 0.44),
            StartOutcome::Started);
  EXPECT_EQ(mci.take(), (std::vector<std::string>{
                            "open \"C:\\O\\adhan\\a.mp3\" type mpegvideo alias orvanta_adhan",
                            "set orvanta_adhan time format milliseconds",
                            "setaudio orvanta_adhan volume to 440",
                            "play orvanta_adhan from 0",
                        }));
  EXPECT_TRUE(timers.armed(kPlaybackTimerId));
  EXPECT_EQ(timers.delay(kPlaybackTimerId), 200);

  poll(1);  // playing
  EXPECT_EQ(mci.take(), std::vector<std::string>{"status orvanta_adhan mode"});
  poll(1);  // stopped: b cannot be opened, c plays
  EXPECT_EQ(mci.take(), (std::vector<std::string>{
                            "status orvanta_adhan mode",
                            "close orvanta_adhan",
                            "open \"C:\\O\\adhan\\b.mp3\" type mpegvideo alias orvanta_adhan",
                            "open \"C:\\O\\adhan\\c.mp3\" type mpegvideo alias orvanta_adhan",
                            "set orvanta_adhan time format milliseconds",
                            "setaudio orvanta_adhan volume to 440",
                            "play orvanta_adhan from 0",
                        }));
  poll(2);  // playing, then stopped: the playlist is used up
  EXPECT_EQ(mci.take(), (std::vector<std::string>{
                            "status orvanta_adhan mode",
                            "status orvanta_adhan mode",
                            "close orvanta_adhan",
                        }));
  EXPECT_FALSE(player.playing());
  EXPECT_FALSE(timers.armed(kPlaybackTimerId));
}

TEST_F(MciPlayback, AFileThatNeverStartsIsLeftAfterThreeSeconds) {
  files.files = {u"C:\\O\\adhan\\a.mp3", u"C:\\O\\adhan\\b.mp3"};
  // A single reply repeats, so the mode never turns to playing.
  mci.statusReplies["mode"] = {"not ready"};
  clock.now = 0;
  ASSERT_EQ(player.playTest({"raw:a", "raw:b"}, "t", "", 1.0, true), StartOutcome::Started);
  mci.take();
  poll(14);  // 2800 ms: still waiting
  // While waiting, a poll may ask for the mode but must not close or reopen anything.
  for (const auto& c : mci.take()) EXPECT_EQ(c, "status orvanta_adhan mode");
  poll(1);  // 3000 ms
  const auto next = mci.take();
  // Guards the indexing below. Entry 0 is the mode query of this poll, followed by giving up on a
  // and moving to b.
  ASSERT_GE(next.size(), 3u);
  EXPECT_EQ(next[1], "close orvanta_adhan");
  EXPECT_EQ(next[2], "open \"C:\\O\\adhan\\b.mp3\" type mpegvideo alias orvanta_adhan");
}

TEST_F(MciPlayback, FailedTimeFormatOrStartClosesTheDevice) {
  files.files = {u"C:\\O\\adhan\\a.mp3", u"C:\\O\\adhan\\b.mp3"};
  // Both are set to fail, yet play is never sent: the failed time format already ends the attempt,
  // and the opened device is closed.
  mci.failing = {"set orvanta_adhan", "play orvanta_adhan"};
  EXPECT_EQ(player.preview({"raw:a"}, "", "", 1), StartOutcome::NoSound);
  EXPECT_EQ(mci.take(), (std::vector<std::string>{
                            "open \"C:\\O\\adhan\\a.mp3\" type mpegvideo alias orvanta_adhan",
                            "set orvanta_adhan time format milliseconds",
                            "close orvanta_adhan",
                        }));
  mci.failing = {"play orvanta_adhan"};
  EXPECT_EQ(player.preview({"raw:b"}, "", "", 1), StartOutcome::NoSound);
  const auto sent = mci.take();
  // Open, set, setaudio, play and close. The failed volume-free path above had three, so this one
  // proves that play was reached before closing.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[3], "play orvanta_adhan from 0");
  EXPECT_EQ(sent[4], "close orvanta_adhan");
}

TEST_F(MciPlayback, VolumeSeekProgressPauseAndResume) {
  files.files = {u"C:\\O\\adhan\\a.mp3"};
  mci.statusReplies["mode"] = {"playing"};
  mci.statusReplies["length"] = {"60000"};
  mci.statusReplies["position"] = {"1500"};
  clock.now = 50;
  ASSERT_EQ(player.playTest({"raw:a"}, "t", "", 2.0, true), StartOutcome::Started);
  // Index 2 follows open and set. A volume of 2.0 is limited to 1000.
  EXPECT_EQ(mci.take()[2], "setaudio orvanta_adhan volume to 1000");

  // 0.05 alone would be 50, but 100 is sent: the preview volume has a lower bound.
  player.setPreviewVolume(0.05);
  EXPECT_EQ(mci.take(), std::vector<std::string>{"setaudio orvanta_adhan volume to 100"});

  auto p = player.progress();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->positionMs, 1500);
  EXPECT_EQ(p->durationMs, 60000);
  mci.take();

  // Targets are limited to the file: -5 becomes 0 and 90000 becomes the scripted length of 60000.
  // back() looks at the last command only, leaving earlier queries out of the check.
  player.seek(-5);
  EXPECT_EQ(mci.take().back(), "play orvanta_adhan from 0");
  player.seek(90000);
  EXPECT_EQ(mci.take().back(), "play orvanta_adhan from 60000");

  player.pauseActiveAdhan(kTestEventId, 50, true);
  EXPECT_EQ(mci.take(), std::vector<std::string>{"pause orvanta_adhan"});
  EXPECT_TRUE(player.paused());
  // The script does not follow the pause command, so the test has to change the reported mode
  // itself.
  mci.statusReplies["mode"] = {"paused"};
  player.seek(2000);
  EXPECT_EQ(mci.take().back(), "seek orvanta_adhan to 2000") << "while paused the position moves without playing";
  player.pauseActiveAdhan(kTestEventId, 50, false);
  EXPECT_EQ(mci.take(), std::vector<std::string>{"resume orvanta_adhan"});

  // An empty text as the sole reply, unlike an empty queue, is still delivered as a reply.
  mci.statusReplies["length"] = {""};
  EXPECT_FALSE(player.progress()) << "no length, no progress";
  mci.take();

  player.stop();
  EXPECT_EQ(mci.take(), std::vector<std::string>{"close orvanta_adhan"});
}

}  // namespace
}  // namespace orvanta::runner
