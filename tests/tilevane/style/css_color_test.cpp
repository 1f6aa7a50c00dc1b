// CSS colour texts.
#include <gtest/gtest.h>

#include "tilevane/style/css_color.h"
#include "tilevane/style/utf16.h"

namespace tilevane {
namespace {

std::optional<Color> css(const char* text) { return parseCssColor(utf8ToUtf16(text)); }

// Expected channels are whole bytes over 255, so parsed values have to be rounded to bytes too: an
// alpha of 50% is 127.5 and is expected as 128.
Color bytes(int r, int g, int b, int a = 255) { return Color{r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }

TEST(CssColorTest, AcceptedForms) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Four hex digits are doubled one by one, the last being alpha: #ff00 is yellow with alpha 0.
  // Channels outside 0 to 255 are clamped, a hue of -240 wraps to 120, and text after the closing
  // bracket is ignored.
  const Case cases[] = {
      {"#f00", bytes(255, 0, 0)},
      {"#ff0000", bytes(255, 0, 0)},
      {"#F00F", bytes(255, 0, 0)},
      {"#ff0000ff", bytes(255, 0, 0)},
      {"#ff000080", bytes(255, 0, 0, 128)},
      {"#ff00", bytes(255, 255, 0, 0)},
      {"rgb(255, 0, 0)", bytes(255, 0, 0)},
      {"rgb(255 0 0)", bytes(255, 0, 0)},
      {"RGB(100%,0%,0%)", bytes(255, 0, 0)},
      {"rgba(255,0,0,1)", bytes(255, 0, 0)},
      {"rgb(255 0 0 / 50%)", bytes(255, 0, 0, 128)},
      {"rgba(255,0,0,.5)", bytes(255, 0, 0, 128)},
      {"rgb(300, -5, 0)", bytes(255, 0, 0)},
      {"rgb(127.5, 0.4, 0) trailing", bytes(128, 0, 0)},
      {"rgba(1,2,3,1e999)", bytes(1, 2, 3)},
      {"hsl(120, 100%, 50%)", bytes(0, 255, 0)},
      {"hsl(120deg 100% 50%)", bytes(0, 255, 0)},
      {"hsl(-240, 100%, 50%)", bytes(0, 255, 0)},
      {"hsl(0, 1, 0.5)", bytes(255, 0, 0)},
      {"hsla(240, 100%, 50%, 0.5)", bytes(0, 0, 255, 128)},
      {"hsl(0, 0%, 100%)", bytes(255, 255, 255)},
      {"  Red ", bytes(255, 0, 0)},
      {"transparent", bytes(0, 0, 0, 0)},
      {"rebeccapurple", bytes(0x66, 0x33, 0x99)},
      {"lightgoldenrodyellow", bytes(0xfa, 0xfa, 0xd2)},
      {"darkslategrey", bytes(0x2f, 0x4f, 0x4f)},
  };
  for (const auto& c : cases) {
    auto color = css(c.text);
    ASSERT_TRUE(color) << c.text;
    EXPECT_EQ(*color, c.expected) << c.text;
  }
}

TEST(CssColorTest, RefusedForms) {
  // An overflowing number is refused as a channel, though the same number as alpha counts as
  // opaque; NaN is refused in both places.
  for (const char* text : {"#ff000", "#gg0000", "#", "rgb(1, 2)", "rgb 1 2 3", "rgb)1,2,3(", "", "   ",
                           "notacolor", "rgb(a, 0, 0)", "rgb(1e999, 0, 0)", "hsl(NaN, 0%, 0%)",
                           "rgba(1,2,3,NaN)", "hsl(0, NaN, 50%)"}) {
    EXPECT_FALSE(css(text)) << text;
  }
}

TEST(CssColorTest, CachesByExactTextAndEmptiesWhenFull) {
  const std::size_t before = cssColorCacheSize();
  css("red");
  css(" Red ");
  css("nocolorname");
  // An upper bound only, since an earlier test may have cached some of these texts. The two
  // spellings of red are separate keys.
  EXPECT_LE(cssColorCacheSize(), before + 3);
  // The texts are six decimal digits, valid as hex and different on each turn, so the cache grows
  // until it is full.
  for (int i = 0; cssColorCacheSize() < 1024; ++i) css(("#" + std::to_string(100000 + i)).c_str());
  EXPECT_EQ(cssColorCacheSize(), 1024u);
  css("#123");  // the next call empties the cache first
  EXPECT_EQ(cssColorCacheSize(), 1u);
}

}  // namespace
}  // namespace tilevane
