/*
 * Runs the startup switch's model against a scripted host on an in-process method channel. Binding
 * a tile asks the host whether startup is enabled, and setEnabled sends the wished value; the
 * fixture answers both with replies the test has set beforehand and records the switch requests.
 * Replies need the event loop, so a test acts, runs events and then looks at the tile.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/channels/in_process_messenger.h"
#include "core/channels/method_channel.h"
#include "core/qt_app.h"
#include "features/desktop/presentation/windows_startup_tile_model.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using channels::EncodableValue;
using channels::MethodReply;

class WindowsStartupTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    // enabledAnswer and switchAnswer are read at each call, so a test can change them between
    // calls without a new handler.
    host.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
      if (call.method == "startupEnabled") return out.reply(enabledAnswer);
      if (call.method == "setStartupEnabled") {
        switched.push_back(call.arguments);
        return out.reply(switchAnswer);
      }
      out.notImplemented();
    });
  }
  // Runs events until the host's first answer has reached the tile.
  void settle() { testing::processEventsUntil([] { return false; }, 60); }

  // Declared before host, whose initialiser takes the link's host side; members are constructed in
  // this order.
  channels::InProcessLink link;
  channels::MethodChannel host{link.hostSide(), "ir.velloria/windows_tray"};
  MethodReply enabledAnswer = MethodReply::success();
  MethodReply switchAnswer = MethodReply::success();
  std::vector<EncodableValue> switched;
};

TEST_F(WindowsStartupTileTest, TheTileShowsOnlyWithAnAnswer) {
  struct Case {
    const char* name;
    MethodReply answer;
    bool available;
    bool value;
  };
  const std::vector<Case> cases = {
      {"not offered", MethodReply::success(), false, false},
      {"on", MethodReply::success(EncodableValue(true)), true, true},
      {"off", MethodReply::success(EncodableValue(false)), true, false},
      {"error", MethodReply::error("x", "y"), false, false},
      {"no handler", MethodReply::notImplemented(), false, false},
      {"not a bool", MethodReply::success(EncodableValue(std::string("yes"))), false, false},
  };
  for (const auto& c : cases) {
    enabledAnswer = c.answer;
    WindowsStartupTileModel tile;
    EXPECT_FALSE(tile.available()) << c.name;  // pending
    tile.bind(link.appSide());
    // There is no condition to wait for: an unusable answer leaves available() false, just as
    // while pending. So events run for the full time.
    settle();
    EXPECT_EQ(tile.available(), c.available) << c.name;
    EXPECT_EQ(tile.value(), c.value) << c.name;
  }
}

TEST_F(WindowsStartupTileTest, ASwitchThatFailsKeepsTheLastValueAndTellsTheUser) {
  enabledAnswer = MethodReply::success(EncodableValue(false));
  WindowsStartupTileModel tile;
  QSignalSpy failures(&tile, &WindowsStartupTileModel::failed);
  tile.bind(link.appSide());
  settle();

  tile.setEnabled(true);
  EXPECT_TRUE(tile.busy());
  // Sends nothing: switched holds just two entries at the end, true from the first call and false
  // from the later one.
  tile.setEnabled(false);  // ignored while busy
  ASSERT_TRUE(testing::processEventsUntil([&] { return !tile.busy(); }));
  EXPECT_TRUE(tile.value());
  EXPECT_EQ(failures.count(), 0);

  switchAnswer = MethodReply::error("startup_unavailable", "Windows could not update the startup entry.");
  tile.setEnabled(false);
  ASSERT_TRUE(testing::processEventsUntil([&] { return !tile.busy(); }));
  // The failed switch asked for false, so the tile keeps the true that the host last confirmed.
  EXPECT_TRUE(tile.value());
  EXPECT_EQ(failures.count(), 1);
  ASSERT_EQ(switched.size(), 2u);
  EXPECT_EQ(switched[0], EncodableValue(true));
  EXPECT_EQ(switched[1], EncodableValue(false));
}

TEST_F(WindowsStartupTileTest, ATileClosedDuringASwitchRecordsNothing) {
  enabledAnswer = MethodReply::success(EncodableValue(false));
  auto tile = std::make_unique<WindowsStartupTileModel>();
  tile->bind(link.appSide());
  settle();
  switchAnswer = MethodReply::error("startup_unavailable", "");
  tile->setEnabled(true);
  // Destroyed before events run again, so the error reply finds no tile. The one recorded request
  // shows that the host did get the call.
  tile.reset();
  settle();
  EXPECT_EQ(switched.size(), 1u);
}

}  // namespace
}  // namespace orvanta
