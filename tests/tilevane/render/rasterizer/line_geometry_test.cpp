#include <gtest/gtest.h>

#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/rasterizer/line_geometry.h"

using namespace tilevane;

namespace {

// Contours of a path as (start x, end x) along a horizontal line.
std::vector<std::pair<double, double>> spans(const QPainterPath& path) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < path.elementCount(); ++i) {
    const auto e = path.elementAt(i);
    if (e.isMoveTo()) {
      out.emplace_back(e.x, e.x);
    } else {
      out.back().second = e.x;
    }
  }
  return out;
}

const std::vector<float> kTen{0, 0, 10, 0};
using Spans = std::vector<std::pair<double, double>>;

}  // namespace

TEST(RenderLineGeometry, DashesStartAtTheRunsPhase) {
  struct Case {
    std::vector<double> dashes;
    double start;
    Spans expected;
  };
  const std::vector<Case> cases{
      {{2, 1}, 0, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
      {{2, 1}, 4, {{0, 1}, {2, 4}, {5, 7}, {8, 10}}},
      // An odd list repeats with dashes and gaps swapped: period 8.
      {{2, 1, 1}, 0, {{0, 2}, {3, 4}, {6, 7}, {8, 10}}},
      {{2, 1}, -3, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
  };
  for (const auto& c : cases) {
    QPainterPath path;
    dashRun(path, kTen, TileTransform{}, c.dashes, false, c.start);
    EXPECT_EQ(spans(path), c.expected) << c.start;
  }
}

TEST(RenderLineGeometry, ADashTurnsACornerAsOneContour) {
  QPainterPath path;
  const std::vector<float> corner{0, 0, 3, 0, 3, 3};
  dashRun(path, corner, TileTransform{}, std::vector<double>{4, 1}, false, 0);
  // 0..4 crosses the corner at (3, 0); the gap 4..5; the dash 5..6.
  ASSERT_EQ(path.elementCount(), 5);
  EXPECT_TRUE(path.elementAt(0).isMoveTo());
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(3, 0));
  EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(3, 1));
  EXPECT_TRUE(path.elementAt(3).isMoveTo());
  EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(3, 2));
}

TEST(RenderLineGeometry, OffsetCurvesMitreOrSplitTheirCorners) {
  const std::vector<float> square{0, 0, 10, 0, 10, 10, 0, 10};
  // Clockwise on screen (y down): the right-hand side is the inside.
  EXPECT_EQ(offsetRun(square, TileTransform{}, true, 1), (std::vector<float>{1, 1, 9, 1, 9, 9, 1, 9}));
  EXPECT_EQ(offsetRun(square, TileTransform{}, true, -1), (std::vector<float>{-1, -1, 11, -1, 11, 11, -1, 11}));
  EXPECT_EQ(offsetRun(std::vector<float>{0, 0, 10, 0}, TileTransform{}, false, 2), (std::vector<float>{0, 2, 10, 2}));
  // A reversal gives two points across the turn.
  EXPECT_EQ(offsetRun(std::vector<float>{0, 0, 10, 0, 0, 0}, TileTransform{}, false, 1),
            (std::vector<float>{0, 1, 10, 1, 10, -1, 0, -1}));
  // A sharp outer turn (more than 120 degrees) too.
  EXPECT_EQ(offsetRun(std::vector<float>{0, 0, 10, 0, 0, 1}, TileTransform{}, false, -1).size(), 8u);
  // An inner turn whose miter would reach past its short segments.
  EXPECT_EQ(offsetRun(std::vector<float>{0, 0, 1, 0, 1, 1}, TileTransform{}, false, 3).size(), 8u);
  // Mapped first; one distinct point gives nothing.
  EXPECT_TRUE(offsetRun(std::vector<float>{5, 5, 5, 5}, TileTransform{2, 1, 1}, false, 1).empty());
  EXPECT_EQ(offsetRun(std::vector<float>{0, 0, 5, 0}, TileTransform{2, 1, 1}, false, 1), (std::vector<float>{1, 2, 11, 2}));
}

TEST(RenderLineGeometry, PatternStampsTouchEndToEnd) {
  QImage image(10, 5, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::red);
  QPainterPath line;
  line.moveTo(0, 0);
  line.lineTo(40, 0);
  PictureRecorder recorder;
  EXPECT_TRUE(stampLinePattern(recorder, line, image, 5, 1, 0));
  auto atlas = std::get<cmd::DrawAtlas>(recorder.commands().at(0));
  ASSERT_EQ(atlas.transforms.size(), 4u);  // centres at 5, 15, 25, 35
  EXPECT_EQ(atlas.transforms[1], (RSTransform{1, 0, 10, -2.5}));
  EXPECT_TRUE(atlas.colors.empty());
  EXPECT_EQ(atlas.paint.filterQuality, FilterQuality::medium);
  // Half opacity modulates each copy by white at alpha 0.5; a start
  // distance moves the first centre back.
  PictureRecorder faint;
  EXPECT_TRUE(stampLinePattern(faint, line, image, 5, 0.5, 3));
  atlas = std::get<cmd::DrawAtlas>(faint.commands().at(0));
  EXPECT_EQ(atlas.colors.at(0), (Color{1, 1, 1, 0.5}));
  EXPECT_EQ(atlas.colorBlend, BlendMode::modulate);
  EXPECT_DOUBLE_EQ(atlas.transforms[0].tx, 2 - 5);
  // Too thin to show: nothing.
  PictureRecorder thin;
  EXPECT_FALSE(stampLinePattern(thin, line, image, 0.2, 1, 0));
  EXPECT_TRUE(thin.commands().empty());
}
