// What the window shows over every page, made only when first needed: the
// adhan screen while an adhan sounds, also one that sounds before the window
// is up.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/channels/codec/recording_messenger.h"
#include "features/prayer/platform/windows_playback_platform.h"
#include "tests/app/shell/shell_fixture.h"

namespace orvanta::testing {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;

// Plays the native side of the adhan channel: calls delivered through a recording messenger reach
// the playback platform, which start() receives as an override, and the window's adhan layer is
// then watched through its properties. The platform exists before the window, so an adhan can be
// announced before or after start().
class ShellOverlays : public ShellFixture {
 protected:
  void tellActiveAdhan(EncodableValue adhan) {
    const auto reply =
        messenger.deliverCall(WindowsPlaybackPlatform::channelName, MethodCall{"activeAdhanChanged", std::move(adhan)});
    ASSERT_TRUE(reply && reply->isSuccess());
  }
  static EncodableValue adhanEvent(std::int64_t id) {
    return EncodableMap{{"id", id}, {"at", EncodableValue(std::int64_t{5})}, {"title", "Fajr"}, {"body", "b"}};
  }
  bool adhanShown() {
    QObject* layer = findObject(QStringLiteral("adhanLayer"));
    return layer && layer->property("opened").toBool();
  }
  // A missing layer counts as hidden, since it may not have been made yet. While the layer fades
  // out, neither adhanShown() nor adhanHidden() holds.
  bool adhanHidden() {
    QObject* layer = findObject(QStringLiteral("adhanLayer"));
    return !layer || !layer->property("visible").toBool();
  }

  // Declared before the platform, which is constructed from it and is destroyed first.
  channels::RecordingMessenger messenger;
  std::shared_ptr<WindowsPlaybackPlatform> platform = std::make_shared<WindowsPlaybackPlatform>(messenger);
};

TEST_F(ShellOverlays, TheAdhanScreenCoversTheWindowWhileAnAdhanSounds) {
  // Sounding already when the window is made.
  tellActiveAdhan(adhanEvent(210001));
  // start() adds the test version only when the list is empty, so it is passed along here.
  start(AppLanguage::english, {testAppVersion(), adhanPlatformProvider.overrideWithValue(platform)});
  EXPECT_TRUE(waitFor([&] { return adhanShown(); }));

  // An empty value announces that no adhan sounds any more.
  tellActiveAdhan(EncodableValue());
  EXPECT_TRUE(waitFor([&] { return adhanHidden(); }));

  tellActiveAdhan(adhanEvent(210002));
  EXPECT_TRUE(waitFor([&] { return adhanShown(); }));
}

TEST_F(ShellOverlays, AnAdhanAfterStartUpShowsTheAdhanScreen) {
  start(AppLanguage::english, {testAppVersion(), adhanPlatformProvider.overrideWithValue(platform)});
  EXPECT_TRUE(adhanHidden());
  tellActiveAdhan(adhanEvent(210001));
  EXPECT_TRUE(waitFor([&] { return adhanShown(); }));
}

}  // namespace
}  // namespace orvanta::testing
