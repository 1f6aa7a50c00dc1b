/*
 * Pins the geometry behind drawn labels to hand-computed numbers. Fitting is checked first along a
 * single axis, where segments pair a span of the sprite with a span of the screen, and then for
 * whole icons, which yield a rectangle and, for a sprite with a stretch zone, a mesh. The later
 * tests cover the boxes that enclose labels and the step that carries a tile's symbols into the
 * frame's list. Expected values are plain arithmetic on the inputs, with y pointing down.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "tilevane/label/drawable_label.h"
#include "tilevane/label/icon_fit.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::themeOf;

// The returned pointer shares ownership of the whole theme but points at its first layer, so the
// theme stays alive as long as a test holds the layer.
std::shared_ptr<SymbolThemeLayer> iconLayer(const std::string& layout) {
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l", "layout": )" +
                             layout + "}]");
  return std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
}

DrawableIcon iconOf(Sprite sprite, double size = 1) {
  DrawableIcon icon;
  icon.sprite = std::move(sprite);
  icon.size = size;
  return icon;
}

const EvalContext kContext(10, emptyMap(), u"Point", ExprValue());

TEST(IconFit, AxesStretchTheirZonesAndLandTheContentOnTheTarget) {
  struct Case {
    const char* what;
    bool fits;
    std::optional<SpriteRanges> zones;
    double a, b, size, c0, c1, f;
    // A segment reads sprite start, sprite end, screen start, screen end: {10, 20, 10, 90} spreads
    // sprite pixels 10 to 20 over 80 screen pixels.
    std::vector<FitSegment> segments;
  };
  // In the first case the fixed ends take 10 pixels each, which leaves 100 - 20 = 80 for the zone.
  // A content box from 5 to 25 holds just 10 fixed pixels, so the zone gets 90 and the sprite
  // sticks out by 5 at both ends. With the zone outside the content, the doubled content is 20
  // wide and sits at 40 to 60, so the sprite starts 10 * 2 earlier, at 20.
  const Case cases[] = {
      {"one stretch zone", true, SpriteRanges{{10, 20}}, 0, 100, 30, 0, 30, 1,
       {{0, 10, 0, 10}, {10, 20, 10, 90}, {20, 30, 90, 100}}},
      {"with a content box", true, SpriteRanges{{10, 20}}, 0, 100, 30, 5, 25, 1,
       {{0, 10, -5, 5}, {10, 20, 5, 95}, {20, 30, 95, 105}}},
      {"a text narrower than the fixed content: the stretch vanishes on screen", true, SpriteRanges{{10, 20}}, 0, 4,
       30, 0, 30, 1, {{0, 10, 0, 10}, {10, 20, 10, 10}, {20, 30, 10, 20}}},
      {"zones outside the content keep the natural size, content centred", true, SpriteRanges{{0, 4}}, 0, 100, 30, 10,
       20, 2, {{0, 4, 20, 28}, {4, 30, 28, 80}}},
      {"not fitted: natural size around the target's centre", false, std::nullopt, 100, 160, 20, 0, 20, 1,
       {{0, 20, 120, 140}}},
      {"no zones: the whole sprite stretches", true, std::nullopt, 96, 164, 20, 0, 20, 1, {{0, 20, 96, 164}}},
      {"a fitted axis without extent has no segments", true, std::nullopt, 0, 10, 0, 0, 0, 1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitAxis(c.fits, c.zones, c.a, c.b, c.size, c.c0, c.c1, c.f), c.segments) << c.what;
  }
}

// The side padding of 4 widens 100..160 to 96..164. The height is not fitted: the sprite's 20
// pixels sit around the centre 45, giving 35..55, and the vertical padding has no effect.
TEST(IconFit, WidthFitWithPaddingAndNoMesh) {
  Sprite sprite;
  sprite.width = 20;
  sprite.height = 20;
  auto layer = iconLayer(R"({"icon-text-fit": "width", "icon-text-fit-padding": [2, 4, 2, 4]})");
  const auto fitted = fitIcon(iconOf(sprite), u"width", *layer, kContext, QRectF(QPointF(100, 40), QPointF(160, 50)),
                              0, QPointF(130, 45));
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->rect, QRectF(QPointF(96, 35), QPointF(164, 55)));
  EXPECT_FALSE(fitted->mesh);
  EXPECT_EQ(fitted->position, QPointF(130, 45));
}

// Three horizontal segments share their inner edges, hence four xs; the us are 0, 10, 20, 30 moved
// by the sprite's sheet position 50. Without a vertical stretch zone a single segment remains,
// from 7 to 7 + 10 = 17 in the sheet.
TEST(IconFit, StretchedSpritesCarryAMeshInSheetAndScreenPixels) {
  Sprite sprite;
  sprite.x = 50;
  sprite.y = 7;
  sprite.width = 30;
  sprite.height = 10;
  sprite.stretchX = SpriteRanges{{10, 20}};
  auto layer = iconLayer(R"({"icon-text-fit": "both"})");
  const auto fitted = fitIcon(iconOf(sprite), u"both", *layer, kContext, QRectF(0, 0, 100, 10), 0, {});
  ASSERT_TRUE(fitted && fitted->mesh);
  EXPECT_EQ(fitted->mesh->xs, (std::vector<double>{0, 10, 90, 100}));
  EXPECT_EQ(fitted->mesh->us, (std::vector<double>{50, 60, 70, 80}));
  EXPECT_EQ(fitted->mesh->ys, (std::vector<double>{0, 10}));
  EXPECT_EQ(fitted->mesh->vs, (std::vector<double>{7, 17}));
}

TEST(IconFit, PaddingOffsetAndHeightOnlyFits) {
  Sprite sprite;
  sprite.width = 10;
  sprite.height = 10;
  auto height = iconLayer(R"({"icon-text-fit": "height", "icon-text-fit-padding": [1, 2, 3, 4]})");
  auto fitted = fitIcon(iconOf(sprite), u"height", *height, kContext, QRectF(0, 0, 40, 20), 0, {});
  // Width natural (10) around the centre 20, without the left and right
  // padding; height padded top 1, bottom 3.
  EXPECT_EQ(fitted->rect, QRectF(QPointF(15, -1), QPointF(25, 23)));

  auto offset = iconLayer(R"({"icon-text-fit": "both", "icon-offset": [0, 4], "icon-text-fit-padding": [3, 3, 3, 3]})");
  // Padding takes the vertical range 0..20 to -3..23. The offset is scaled by the icon size, so 4
  // * 2 = 8 moves it on to 5..31.
  fitted = fitIcon(iconOf(sprite, 2), u"both", *offset, kContext, QRectF(0, 0, 40, 20), 0, {});
  EXPECT_EQ(fitted->rect, QRectF(QPointF(-3, 5), QPointF(43, 31)));

  // A sprite without width yields no fitted icon, even though its height is set.
  Sprite empty;
  empty.height = 10;
  EXPECT_FALSE(fitIcon(iconOf(empty), u"width", *offset, kContext, QRectF(0, 0, 40, 20), 0, {}));
}

TEST(DrawableLabels, RotatedBoundsAndLabelBounds) {
  const QRectF rect(QPointF(0, 0), QPointF(40, 10));
  const QRectF turned = rotatedBounds(rect, rect.center(), std::numbers::pi / 2);
  EXPECT_NEAR(turned.width(), 10, 1e-9);
  EXPECT_NEAR(turned.height(), 40, 1e-9);
  EXPECT_NEAR(turned.center().x(), 20, 1e-9);
  EXPECT_EQ(rotatedBounds(rect, QPointF(3, 3), 0), rect);

  Sprite sprite;
  DrawableIcon icon = iconOf(sprite);
  icon.rect = QRectF(10, 10, 20, 20);
  // The insets run left, top, right, bottom: 10 - 1 = 9, 10 - 2 = 8, 30 + 3 = 33, 30 + 4 = 34. The
  // padding lists in the layouts above start at the top instead.
  icon.padding = Insets{1, 2, 3, 4};
  EXPECT_EQ(icon.collisionBox(), QRectF(QPointF(9, 8), QPointF(33, 34)));
  DrawableSymbol iconOnly;
  iconOnly.icon = icon;
  EXPECT_EQ(iconOnly.bounds(), icon.bounds());
  EXPECT_EQ(DrawableSymbol().bounds(), QRectF());

  DrawableSymbol curved;
  curved.textScale = 2;
  // The 3 by 4 glyph has a diagonal of 5, which the text scale doubles to 10; a square of that
  // side around (100, 100) covers the glyph at every angle.
  curved.curvedGlyphs = std::vector<CurvedGlyph>{{QPointF(100, 100), QSizeF(3, 4), 0}};
  EXPECT_EQ(curved.bounds(), QRectF(95, 95, 10, 10));
}

TEST(TileTransforms, MapTilePointsAndBoundTheTile) {
  const TileTransform straight(QPointF(10, 20), 2, 0);
  EXPECT_EQ(straight.apply({128, 64}), QPointF(266, 148));
  EXPECT_EQ(straight.tileBounds(), QRectF(10, 20, 512, 512));
  // A quarter turn sends (256, 0) to (0, 256), and adding the origin gives (10, 276). The corner
  // (0, 256) goes to (-256, 0), hence the left edge at 10 - 256 = -246.
  const TileTransform turned(QPointF(10, 20), 1, std::numbers::pi / 2);
  const QPointF p = turned.apply({256, 0});
  EXPECT_NEAR(p.x(), 10, 1e-9);
  EXPECT_NEAR(p.y(), 276, 1e-9);
  EXPECT_NEAR(turned.tileBounds().left(), -246, 1e-9);
  EXPECT_NEAR(turned.tileBounds().bottom(), 276, 1e-9);

  auto symbols = std::make_shared<std::vector<SymbolInstance>>(3);
  (*symbols)[1].anchor = QPointF(128, 64);
  (*symbols)[1].angle = 0.5;
  TileLabelInput tile;
  tile.symbols = symbols;
  // Ids run parallel to the symbols, so index 1 yields id 5. The order counts on from the tile's
  // own: 7 + 1 = 8.
  tile.ids = std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{4, 5, 6});
  tile.order = 7;
  tile.retained = true;
  tile.transform = std::make_shared<const TileTransform>(QPointF(10, 20), 2, 0.25);
  std::vector<PlacedSymbol> frame;
  appendPlacedSymbols(tile, frame);
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(frame[1].order, 8);
  EXPECT_EQ(frame[1].id, 5);
  EXPECT_TRUE(frame[1].retained);
  EXPECT_FALSE(frame[1].incumbent);
  EXPECT_DOUBLE_EQ(frame[1].angle, 0.75);
  EXPECT_EQ(frame[1].position, tile.transform->apply({128, 64}));
}

}  // namespace
}  // namespace tilevane::labels
