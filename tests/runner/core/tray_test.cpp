/*
 * Checks the tray logic that needs no real tray: reading a channel message into tray content,
 * shaping the icon and its tooltip, building the menu, mapping icon events to actions and
 * answering channel calls. Several content tests start from plain channel values and hand the
 * result of readTrayContent on to the icon and menu functions. The channel tests send calls
 * through handleTrayCall to FakeTrayServices, which records what reached it and returns the
 * outcome the test has set.
 */
#include <gtest/gtest.h>

#include "runner/core/tray/tray_channel_handler.h"
#include "runner/core/tray/tray_content.h"

namespace orvanta::runner {
namespace {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;

TEST(TrayContent, ReadsTextsAndTheDirectionStrictly) {
  const auto full = readTrayContent(EncodableMap{
      {"number", "۲۵"}, {"tooltip", "اورفانتا"}, {"open", "باز کردن"}, {"exit", "خروج"}, {"rtl", true}});
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, (TrayContent{u"۲۵", u"اورفانتا", u"باز کردن", u"خروج", true}));
  EXPECT_EQ(trayIconKind(*full), TrayIconKind::DayBadge);

  // Missing, mistyped and empty values read as empty; "rtl" only as true.
  const auto sparse = readTrayContent(EncodableMap{{"number", ""}, {"tooltip", 5}, {"rtl", "true"}});
  ASSERT_TRUE(sparse);
  EXPECT_EQ(*sparse, TrayContent{});
  // The icon follows from the number text alone here: empty gives the program's own icon, while
  // the "۲۵" above gives a day badge.
  EXPECT_EQ(trayIconKind(*sparse), TrayIconKind::ProgramIcon);
  EXPECT_EQ(trayIconKind(*readTrayContent(EncodableMap{})), TrayIconKind::ProgramIcon);

  // Content must arrive as a map. A list or a null value gives no result rather than empty
  // content, so the channel handler can tell a malformed call from a blank tray.
  EXPECT_FALSE(readTrayContent(EncodableList{EncodableValue("25")}));
  EXPECT_FALSE(readTrayContent(EncodableValue()));
}

TEST(TrayContent, TooltipsAreCutTo127UnitsWithoutSplittingAPair) {
  // The Windows tooltip field holds 128 UTF-16 units including the closing zero, which leaves 127
  // for text.
  const std::u16string long200(200, u'x');
  EXPECT_EQ(cutTooltip(long200), std::u16string(127, u'x'));
  EXPECT_EQ(cutTooltip(std::u16string(127, u'y')), std::u16string(127, u'y'));
  EXPECT_EQ(cutTooltip(u""), u"");
  // A character outside the basic plane straddling the cut is dropped whole.
  std::u16string straddling(126, u'a');
  // This character takes two units, at indexes 126 and 127. The cut at 127 would keep only its
  // first half, so the result ends at 126 units.
  straddling += u"\U0001F54C tail";
  EXPECT_EQ(cutTooltip(straddling), std::u16string(126, u'a'));
  std::u16string fitting(125, u'a');
  // Here the pair fills indexes 125 and 126, so it just fits in 127 units and only the tail is
  // lost.
  fitting += u"\U0001F54C tail";
  EXPECT_EQ(cutTooltip(fitting), std::u16string(125, u'a') + u"\U0001F54C");
}

TEST(TrayContent, IconSizeAndBadgeGeometry) {
  // A size of 0, as when none could be determined, falls back to 16.
  EXPECT_EQ(trayIconSize(0), 16);
  EXPECT_EQ(trayIconSize(16), 16);
  EXPECT_EQ(trayIconSize(24), 24);
  // In these cases the last figure is three quarters of the size: 12 of 16, 15 of 20, 24 of 32.
  EXPECT_EQ(badgeMetrics(16), (BadgeMetrics{16, 5, 12}));
  EXPECT_EQ(badgeMetrics(20), (BadgeMetrics{20, 6, 15}));
  EXPECT_EQ(badgeMetrics(32), (BadgeMetrics{32, 10, 24}));
  // A mask row has one bit per pixel and is padded to whole 16-bit words: 17 pixels need 3 bytes
  // and so take 4.
  EXPECT_EQ(badgeMaskStride(16), 2);
  EXPECT_EQ(badgeMaskStride(17), 4);
  EXPECT_EQ(badgeMaskStride(24), 4);
}

TEST(TrayContent, BlackPixelsBecomeTransparentAndMaskedOthersOpaque) {
  const int size = 17;  // rows of two 16-bit words
  std::vector<std::uint32_t> pixels(size * size, 0x00123456u);
  pixels[0] = 0;                     // top-left corner
  pixels[16] = 0x7F000000u;          // black with stray alpha: still transparent
  pixels[size * 16 + 8] = 0;         // bottom row, ninth pixel
  pixels[size * 2 + 3] = 0x00FFFFFFu;  // white text pixel
  // The pixels are changed in place, and the returned mask has a set bit for each transparent
  // pixel, with the leftmost pixel in the highest bit of its byte.
  const auto mask = applyBadgeTransparency(pixels, size);
  ASSERT_EQ(mask.size(), 4u * size);
  EXPECT_EQ(mask[0], 0x80);              // x = 0
  EXPECT_EQ(mask[2], 0x80);              // x = 16 is the first bit of the third byte
  // Row 16 starts at byte 64, and x = 8 is the top bit of that row's second byte, so byte 65 is
  // 0x80.
  EXPECT_EQ(mask[4 * 16 + 1], 0x80);     // x = 8
  EXPECT_EQ(mask[4 * 2], 0x00);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[16], 0u);
  // Any other colour is kept and its alpha byte filled: 0x00123456 becomes 0xFF123456.
  EXPECT_EQ(pixels[1], 0xFF123456u);
  EXPECT_EQ(pixels[size * 2 + 3], 0xFFFFFFFFu);
}

TEST(TrayMenu, OpenIsTheDefaultThenASeparatorThenExit) {
  const TrayContent c{u"", u"", u"Open", u"Exit", false};
  // The entry with id 0 and no text is the separator; 1 and 2 are the ids of the two commands.
  EXPECT_EQ(trayMenuItems(c), (std::vector<TrayMenuItem>{{1, u"Open", true}, {0, u"", false}, {2, u"Exit", false}}));
  EXPECT_EQ(trayMenuLayout(c), (TrayMenuLayout{false, false}));
  const auto persian = readTrayContent(EncodableMap{{"open", "باز کردن"}, {"exit", "خروج"}, {"rtl", true}});
  EXPECT_EQ(trayMenuLayout(*persian), (TrayMenuLayout{true, true}));
  EXPECT_EQ(trayMenuItems(*persian)[0].text, u"باز کردن") << "the order stays; the layout mirrors it";
}

TEST(TrayMenu, EventsAndAnchors) {
  using namespace tray_event;
  EXPECT_EQ(trayEventAction(kContextMenu), TrayEventAction::ShowMenu);
  EXPECT_EQ(trayEventAction(kRightButtonUp), TrayEventAction::ShowMenu);
  EXPECT_EQ(trayEventAction(kLeftButtonUp), TrayEventAction::ShowWindow);
  EXPECT_EQ(trayEventAction(kSelect), TrayEventAction::ShowWindow);
  EXPECT_EQ(trayEventAction(kKeySelect), TrayEventAction::ShowWindow);
  EXPECT_EQ(trayEventAction(0x0200 /* mouse move */), TrayEventAction::Nothing);

  // The position is packed with x in the low word and y in the high word, both signed 16-bit.
  // Going through uint16_t keeps the sign of -20 from spreading: it becomes 0xFFEC, and the whole
  // value 0xFFEC05DC.
  const std::uintptr_t at = (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(-20)) << 16) | 1500;
  EXPECT_EQ(trayMenuAnchor(kContextMenu, at, true), (MenuAnchor{false, 1500, -20}));
  // The packed position counts only for a context-menu event with the last argument true;
  // otherwise the menu opens at the cursor.
  EXPECT_TRUE(trayMenuAnchor(kContextMenu, at, false).atCursor);
  EXPECT_TRUE(trayMenuAnchor(kRightButtonUp, at, true).atCursor);
  // Both words are -1 here, which is read as no position and not as a point.
  EXPECT_TRUE(trayMenuAnchor(kContextMenu, 0xFFFFFFFFu, true).atCursor);
}

// Records a call before answering it with the preset outcome, so calls that fail are counted too.
class FakeTrayServices : public TrayServices {
 public:
  bool applyContent(const TrayContent& c) override {
    applied.push_back(c);
    return iconWorks;
  }
  std::optional<bool> startupEnabled() override { return enabled; }
  bool setStartupEnabled(bool e) override {
    setCalls.push_back(e);
    return setWorks;
  }
  std::vector<TrayContent> applied;
  std::vector<bool> setCalls;
  bool iconWorks = true;
  bool setWorks = true;
  // Left empty, it stands for a startup state that could not be told; the channel answers that
  // with a null success.
  std::optional<bool> enabled;
};

TEST(TrayChannel, AnswersEveryMethodWithItsExactReplies) {
  FakeTrayServices s;
  const BuildVersion v = parseBuildVersion("1.4.0+93");
  EXPECT_EQ(v, (BuildVersion{"1.4.0", 93}));
  // The services are captured by reference, so outcomes changed between calls take effect at once.
  // Without arguments a call carries null.
  auto call = [&](const char* m, EncodableValue args = {}) { return handleTrayCall(MethodCall{m, args}, s, v); };

  EXPECT_EQ(call("version"), MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", EncodableValue(93)}}));
  // The reply must hold the code as a 32-bit integer, since the type on the channel is part of the
  // contract.
  EXPECT_TRUE(call("version").result.asMap()->find("code")->is<std::int32_t>());

  EXPECT_EQ(call("startupEnabled"), MethodReply::success());
  s.enabled = false;
  EXPECT_EQ(call("startupEnabled"), MethodReply::success(false));
  s.enabled = true;
  EXPECT_EQ(call("startupEnabled"), MethodReply::success(true));

  const auto unavailable = MethodReply::error("startup_unavailable", "Windows could not update the startup entry.");
  EXPECT_EQ(call("setStartupEnabled", true), MethodReply::success());
  // An argument that is not a boolean gets the same error as a failed update.
  EXPECT_EQ(call("setStartupEnabled", "true"), unavailable);
  s.setWorks = false;
  EXPECT_EQ(call("setStartupEnabled", false), unavailable);
  // The string "true" never reached the services, while the failing call with false did.
  EXPECT_EQ(s.setCalls, (std::vector<bool>{true, false}));

  EXPECT_EQ(call("setContent", EncodableMap{{"number", "3"}}), MethodReply::success());
  EXPECT_EQ(call("setContent", EncodableList{}), MethodReply::error("invalid_arguments", "Expected tray content."));
  s.iconWorks = false;
  EXPECT_EQ(call("setContent", EncodableMap{}),
            MethodReply::error("tray_unavailable", "Windows could not display the tray icon."));
  // The two maps were applied, the second one despite its failure; the list was refused before
  // that.
  EXPECT_EQ(s.applied.size(), 2u);

  // Method names are matched with their exact case.
  EXPECT_TRUE(call("SetContent").isNotImplemented());
  EXPECT_TRUE(call("clockChanged").isNotImplemented());
}

TEST(TrayChannel, BuildVersionTexts) {
  EXPECT_EQ(parseBuildVersion("2.0.1"), (BuildVersion{"2.0.1", 0}));
  // The name ends at the first plus sign. A rest that is not a number, or is too large for the
  // code, gives 0 and leaves the name intact: "1+2+3" has the rest "2+3" and so reads as name 1,
  // code 0.
  EXPECT_EQ(parseBuildVersion("2.0.1+x7"), (BuildVersion{"2.0.1", 0}));
  EXPECT_EQ(parseBuildVersion("2.0.1+99999999999"), (BuildVersion{"2.0.1", 0}));
  EXPECT_EQ(parseBuildVersion("1+2+3"), (BuildVersion{"1", 0}));
}

}  // namespace
}  // namespace orvanta::runner
