#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/tilevane/labelpainter/glyph_run_fixture.h"
#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tilevane/labelpainter/curved_label.h"
#include "tilevane/labelpainter/glyph_run.h"

namespace tilevane::labels {
namespace {

constexpr double kPi = std::numbers::pi;

// Measured text: `count` clusters 10 layout pixels wide, 20 high.
class MeasuredText final : public TextShape {
 public:
  explicit MeasuredText(int count, double clusterWidth = 10) : width_(count * clusterWidth) {
    for (int i = 0; i < count; ++i) clusters_.push_back({u"x", (i + 0.5) * clusterWidth, clusterWidth, std::nullopt});
  }
  double width() const override { return width_; }
  double height() const override { return 20; }
  int lineCount() const override { return 1; }
  const std::vector<TextCluster>& clusters() const override { return clusters_; }

 private:
  double width_;
  std::vector<TextCluster> clusters_;
};

// A polyline in tile pixels with its distances.
std::shared_ptr<const SymbolPath> pathThrough(std::vector<QPointF> points) {
  std::vector<float> xy, distances;
  double d = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) d += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    xy.push_back(static_cast<float>(points[i].x()));
    xy.push_back(static_cast<float>(points[i].y()));
    distances.push_back(static_cast<float>(d));
  }
  return std::make_shared<SymbolPath>(std::move(xy), std::move(distances));
}

// Rightwards along y = 128, then on at `bend` radians (clockwise) from x = 128.
std::shared_ptr<const SymbolPath> bentPath(double bend) {
  return pathThrough({{0, 128}, {128, 128}, {128 + 120 * std::cos(bend), 128 + 120 * std::sin(bend)}});
}

struct Scene {
  std::shared_ptr<SymbolThemeLayer> layer = std::make_shared<SymbolThemeLayer>();
  SymbolInstance instance;
  PlacedSymbol placed;
  EvalContext context{14, ExprValue(), u"LineString", ExprValue()};
  SymbolRulesCache rules;
  CollisionIndex index{1024, 1024};
  SittingPlacement memory;
  std::vector<std::pair<PlacementOutcome, bool>> remembered;  // outcome, had an icon
  std::optional<DrawableIcon> icon;
  GlyphTextCache pieces;

  // The anchor at `distance` along `path`; the tile on screen at (100, 100).
  Scene(std::shared_ptr<const SymbolPath> path, double distance, bool permissive = false) {
    if (permissive) index = CollisionIndex::permissive();
    instance.layer = layer;
    instance.alongLine = true;
    instance.path = std::move(path);
    instance.pathDistance = distance;
    instance.anchor = instance.path->pointAt(distance);
    instance.angle = instance.path->angleAt(distance);
    placed = PlacedSymbol::make(instance, 1, std::make_shared<TileTransform>(QPointF(100, 100), 1, 0), false, false, 0);
  }

  std::optional<DrawableSymbol> prepare(std::shared_ptr<const TextShape> text, const ParagraphText* paragraph = nullptr,
                                        double textSize = 16) {
    CurvedPlacement placement{rules, index, memory,
                              [this](SittingPlacement&, const PlacementOutcome& o, bool hasText, bool hasIcon) {
                                EXPECT_TRUE(hasText);
                                remembered.emplace_back(o, hasIcon);
                              },
                              &pieces};
    const CurvedLabel label{placed,   *layer, context, {std::move(text), paragraph, u"style"},
                            icon ? &*icon : nullptr, textSize, textSize / 16, QPointF(), nullptr};
    return prepareCurved(label, placement);
  }
};

DrawableIcon iconOf(QRectF rect) {
  DrawableIcon icon;
  icon.rect = rect;
  icon.position = rect.center();
  return icon;
}

TEST(CurvedLabel, BendsWithinTheMaximumAngleCurveAndSharperOnesLoseTheText) {
  const struct {
    double bendDegrees;
    double maxAngle;
    bool incumbent;
    bool permissive;
    bool curved;  // else nothing is drawn
  } cases[] = {
      {40, 45, false, false, true},
      {50, 45, false, false, false},
      {50, 45, true, false, true},    // an incumbent tolerates 56.25°
      {60, 45, true, false, false},
      {110, 45, false, true, true},   // no limit without a pass
      {20, 10, false, false, false},
  };
  for (const auto& c : cases) {
    Scene scene(bentPath(c.bendDegrees * kPi / 180), 128, c.permissive);
    scene.layer->textMaxAngle = DoubleProp::constant(c.maxAngle);
    scene.placed.incumbent = c.incumbent;
    const auto drawable = scene.prepare(std::make_shared<MeasuredText>(6));
    ASSERT_EQ(drawable.has_value(), c.curved) << c.bendDegrees << "° of " << c.maxAngle;
    if (!drawable) continue;
    ASSERT_TRUE(drawable->curvedGlyphs) << c.bendDegrees;
    const auto& glyphs = *drawable->curvedGlyphs;
    ASSERT_EQ(glyphs.size(), 6u);
    // Clusters before the bend run rightwards on y = 228, those after it turn.
    EXPECT_NEAR(glyphs[0].angle, 0, 1e-9);
    EXPECT_NEAR(glyphs[0].position.x(), 100 + 128 - 30 + 5, 1e-4);
    EXPECT_NEAR(glyphs[0].position.y(), 228, 1e-4);
    EXPECT_NEAR(glyphs[5].angle, c.bendDegrees * kPi / 180, 1e-6);
    EXPECT_FALSE(drawable->text);  // measured text draws nothing itself
    EXPECT_EQ(drawable->textBox, QRectF());
    EXPECT_EQ(drawable->position, scene.placed.position);
    EXPECT_EQ(drawable->angle, 0);
  }
}

TEST(CurvedLabel, NearlyStraightTextIsOneStraightBoxAndAnOffsetAlwaysCurves) {
  Scene scene(bentPath(0.01), 128);
  auto drawable = scene.prepare(std::make_shared<MeasuredText>(4));
  ASSERT_TRUE(drawable);
  EXPECT_FALSE(drawable->curvedGlyphs);
  EXPECT_EQ(drawable->textBox, QRectF(208, 218, 40, 20));
  EXPECT_NEAR(drawable->angle, 0.01, 1e-6);  // the placed angle, at the bend
  EXPECT_EQ(scene.index.blockingCount(), 1u);
  ASSERT_EQ(scene.remembered.size(), 1u);
  EXPECT_TRUE(scene.remembered[0].first.textPlaced);

  // Offset one em below the line, on a straight line: curved, each cluster
  // moved along its own right-hand normal; boxes 1.2 text sizes high
  // whatever the line height, grown by the padding.
  Scene offset(bentPath(0), 128);
  offset.layer->textOffset = NumListProp::constant({0, 1});
  offset.layer->textLineHeight = DoubleProp::constant(3);
  offset.layer->textPadding = DoubleProp::constant(1);
  drawable = offset.prepare(std::make_shared<MeasuredText>(4));
  ASSERT_TRUE(drawable && drawable->curvedGlyphs);
  EXPECT_NEAR((*drawable->curvedGlyphs)[0].position.y(), 228 + 16, 1e-4);
  EXPECT_EQ(offset.index.blockingCount(), 4u);
  // The first cluster's box: 10 wide, 19.2 high about y = 244, padding 1.
  const auto freeAt = [&](double top) {
    const CollisionBox probe{210, top, 216, top + 5};
    return offset.index.free(std::span<const CollisionBox>(&probe, 1), Overlap::never, nullptr);
  };
  EXPECT_FALSE(freeAt(244 + 10.6 - 5.2));
  EXPECT_TRUE(freeAt(244 + 10.6 + 0.1));
  // A second label on the same spot collides.
  Scene again(bentPath(0), 128);
  again.index = std::move(offset.index);
  again.layer->textOffset = NumListProp::constant({0, 1});
  EXPECT_FALSE(again.prepare(std::make_shared<MeasuredText>(4)));
}

TEST(CurvedLabel, UprightTextRunningRightToLeftIsLaidFromThePathsEnd) {
  // The path runs leftwards on screen.
  for (const bool keepUpright : {true, false}) {
    Scene scene(pathThrough({{256, 128}, {128, 128}, {128 - 120 * std::cos(0.3), 128 + 120 * std::sin(0.3)}}), 128);
    scene.layer->textKeepUpright = BoolProp::constant(keepUpright);
    const auto drawable = scene.prepare(std::make_shared<MeasuredText>(6));
    ASSERT_TRUE(drawable && drawable->curvedGlyphs) << keepUpright;
    const auto& glyphs = *drawable->curvedGlyphs;
    if (keepUpright) {
      // Read left to right: the first cluster is the leftmost, upright.
      EXPECT_LT(glyphs.front().position.x(), glyphs.back().position.x());
      EXPECT_NEAR(glyphs.back().angle, 0, 1e-9);
      EXPECT_NEAR(glyphs.front().angle, -0.3, 1e-6);
      EXPECT_EQ(scene.memory.readsBackwards, true);
    } else {
      EXPECT_GT(glyphs.front().position.x(), glyphs.back().position.x());
      EXPECT_NEAR(std::abs(glyphs.front().angle), kPi, 1e-9);
    }
  }
}

TEST(CurvedLabel, TextThatCannotFollowItsLineFallsBack) {
  // Longer than the path around its anchor, or turning more than 120° from
  // rightwards while kept upright (the bend limit lifted to reach it).
  const struct {
    const char* name;
    double distance;
    double bend;
  } shapes[] = {{"too long", 20, 0}, {"upside down", 128, 130 * kPi / 180}};
  for (const auto& s : shapes) {
    // No icon, with a pass: nothing.
    Scene bare(bentPath(s.bend), s.distance);
    bare.layer->textMaxAngle = DoubleProp::constant(180);
    EXPECT_FALSE(bare.prepare(std::make_shared<MeasuredText>(6))) << s.name;
    EXPECT_TRUE(bare.remembered.empty());

    // With an icon: the icon alone is offered, the text counted as dropped.
    Scene withIcon(bentPath(s.bend), s.distance);
    withIcon.layer->textMaxAngle = DoubleProp::constant(180);
    withIcon.layer->textOptional = BoolProp::constant(true);
    withIcon.icon = iconOf(QRectF(110, 220, 8, 8));
    auto drawable = withIcon.prepare(std::make_shared<MeasuredText>(6));
    ASSERT_TRUE(drawable) << s.name;
    EXPECT_FALSE(drawable->text);
    EXPECT_TRUE(drawable->icon);
    EXPECT_EQ(drawable->textScale, 1);
    ASSERT_EQ(withIcon.remembered.size(), 1u);
    EXPECT_EQ(withIcon.remembered[0].first, (PlacementOutcome{true, false}));

    // Without a pass: straight text at the anchor, nothing tested.
    Scene permissive(bentPath(s.bend), s.distance, true);
    drawable = permissive.prepare(std::make_shared<MeasuredText>(6), nullptr, 32);
    ASSERT_TRUE(drawable) << s.name;
    EXPECT_FALSE(drawable->curvedGlyphs);
    EXPECT_TRUE(drawable->text);
    EXPECT_EQ(drawable->textBox.size(), QSizeF(120, 40));
    EXPECT_EQ(drawable->textBox.center(), permissive.placed.position);
    EXPECT_TRUE(permissive.remembered.empty());
  }
}

TEST(CurvedLabel, StraightTextFlipsWhenItReadsBackwardsAndAtAnchorOnlyWhenKeptUpright) {
  // A path pointing left: its straight text turns by half a turn even when
  // not kept upright.
  for (const bool keepUpright : {true, false}) {
    Scene scene(pathThrough({{256, 128}, {0, 128}}), 128);
    scene.layer->textKeepUpright = BoolProp::constant(keepUpright);
    const auto drawable = scene.prepare(std::make_shared<MeasuredText>(4));
    ASSERT_TRUE(drawable && !drawable->curvedGlyphs);
    EXPECT_NEAR(drawable->angle, 0, 1e-9) << keepUpright;
  }
  // At the anchor (too long, no pass) the placed angle stays unless upright.
  for (const bool keepUpright : {true, false}) {
    Scene scene(pathThrough({{256, 128}, {0, 128}}), 10, true);
    scene.layer->textKeepUpright = BoolProp::constant(keepUpright);
    const auto drawable = scene.prepare(std::make_shared<MeasuredText>(4));
    ASSERT_TRUE(drawable);
    EXPECT_NEAR(std::abs(drawable->angle), keepUpright ? 0 : kPi, 1e-9) << keepUpright;
  }
  // A chord of zero length reuses the stored reading direction.
  for (const std::optional<bool> stored : {std::optional<bool>(), std::optional<bool>(true)}) {
    Scene scene(bentPath(0), 128);
    scene.layer->textKeepUpright = BoolProp::constant(false);
    scene.memory.readsBackwards = stored;
    const auto drawable = scene.prepare(std::make_shared<MeasuredText>(1, 0));
    ASSERT_TRUE(drawable);
    EXPECT_NEAR(std::abs(drawable->angle), stored ? kPi : 0, 1e-9);
    EXPECT_EQ(scene.memory.readsBackwards, stored);
  }
}

TEST(CurvedLabel, TextWithoutClustersIsNotPlaced) {
  Scene scene(bentPath(0), 128);
  EXPECT_FALSE(scene.prepare(std::make_shared<MeasuredText>(0)));
  EXPECT_EQ(scene.index.blockingCount(), 0u);
}

TEST(CurvedLabel, AngleHelpers) {
  const struct {
    bool flip;
    double angle, oriented;
  } cases[] = {
      {false, 0, 0},          {false, 3 * kPi / 2, -kPi / 2}, {false, -kPi, kPi},
      {true, 0, kPi},         {true, kPi, 0},                 {true, -kPi / 2, kPi / 2},
      {false, 7 * kPi, kPi},  {true, 0.1, 0.1 - kPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(orientAngle(c.flip, c.angle), c.oriented, 1e-12) << c.angle;
  // Around straight down the flip holds until the cosine passes ±0.08.
  SittingPlacement memory;
  EXPECT_NEAR(uprightAngle(memory, kPi / 2 + 0.05), kPi / 2 + 0.05 - kPi, 1e-12);  // cos -0.05: backwards
  EXPECT_NEAR(uprightAngle(memory, kPi / 2 - 0.05), kPi / 2 - 0.05 - kPi, 1e-12);  // cos 0.05 < 0.08: still
  EXPECT_NEAR(uprightAngle(memory, kPi / 2 - 0.1), kPi / 2 - 0.1, 1e-12);          // cos 0.1: forwards
}

TEST(CurvedLabel, FitsLineCountsTheWiderOfTextAndIcon) {
  const auto path = pathThrough({{0, 0}, {100, 0}});
  const struct {
    double distance;
    double textWidth;
    double iconWidth;
    bool fits;
  } cases[] = {
      {50, 100, 0, true},  {50, 101, 0, false}, {20, 40, 0, true},
      {20, 41, 0, false},  {50, 10, 100, true}, {50, 10, 120, false},
  };
  for (const auto& c : cases) {
    SymbolInstance instance;
    instance.path = path;
    instance.pathDistance = c.distance;
    const PlacedSymbol placed =
        PlacedSymbol::make(instance, 1, std::make_shared<TileTransform>(QPointF(), 2, 0), false, false, 0);
    // Text scale 2 on a tile drawn twice its size: layout and icon widths
    // count as tile pixels.
    const MeasuredText text(1, c.textWidth);
    const DrawableIcon icon = iconOf(QRectF(0, 0, c.iconWidth * 2, 4));
    EXPECT_EQ(fitsLine(placed, &text, c.iconWidth > 0 ? &icon : nullptr, 2), c.fits) << c.distance << " " << c.textWidth;
  }
  SymbolInstance point;
  PlacedSymbol atPoint;
  atPoint.instance = &point;
  const MeasuredText wide(1, 1000);
  EXPECT_TRUE(fitsLine(atPoint, &wide, nullptr, 1));
}

class CurvedGlyphsTest : public testing::ParagraphTest {};

TEST_F(CurvedGlyphsTest, ParagraphClustersGetSharedPiecesAndGlyphRunsTheirIndices) {
  TextStyleValues style;
  style.fonts = {u"Open Sans Regular"};
  style.haloWidth = 16;
  style.haloColor = 0xFFFFFFFF;
  const auto paragraph = ParagraphText::shape(u"Saas", style, true, testing::fixedStyle().family);
  Scene scene(bentPath(0.5), 128);
  const auto drawable = scene.prepare(paragraph, paragraph.get());
  ASSERT_TRUE(drawable && drawable->curvedGlyphs);
  const auto& glyphs = *drawable->curvedGlyphs;
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_FALSE(drawable->text);  // paragraph text draws through its pieces
  for (const CurvedGlyph& g : glyphs) {
    ASSERT_TRUE(g.glyph);
    EXPECT_FALSE(g.glyphIndex);
    EXPECT_EQ(g.size, g.glyph->size());
    EXPECT_TRUE(g.glyph->hasHalo());
    // Half the halo's 4-pixel stroke and 2 for antialiasing.
    EXPECT_DOUBLE_EQ(g.glyph->pad(), 4);
  }
  EXPECT_EQ(glyphs[1].glyph, glyphs[2].glyph);  // both "a"
  EXPECT_EQ(glyphs[1].glyph->key(), u"style#a");
  EXPECT_EQ(scene.pieces.size(), 3u);

  testing::GlyphRanges ranges;
  ranges.request("Test Sans", {0});
  const auto run = GlyphRun::shape(u"ABCD", ranges.source(), style, u"Test Sans", true).run;
  ASSERT_TRUE(run);
  Scene runScene(bentPath(0.5), 128);
  const auto drawn = runScene.prepare(run);
  ASSERT_TRUE(drawn && drawn->curvedGlyphs);
  EXPECT_EQ(drawn->text, run);
  for (int i = 0; i < 4; ++i) {
    const CurvedGlyph& g = (*drawn->curvedGlyphs)[static_cast<std::size_t>(i)];
    EXPECT_EQ(g.glyphIndex, i);
    EXPECT_FALSE(g.glyph);
    // The 12 x 17 bitmap with its 3-pixel border, doubled, in layout pixels.
    EXPECT_NEAR(g.size.width(), 18 * 2 * 2.0 / 3, 1e-9);
    EXPECT_NEAR(g.size.height(), 23 * 2 * 2.0 / 3, 1e-9);
  }
}

}  // namespace
}  // namespace tilevane::labels
