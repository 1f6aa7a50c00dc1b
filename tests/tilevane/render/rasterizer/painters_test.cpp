#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "rasterizer_test_support.h"
#include "render_fixtures.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/rasterizer/rasterizer_internal.h"
#include "tilevane/render/canvas/pixel_filters.h"
#include "tilevane/render/rasterizer/area_painter.h"
#include "tilevane/render/rasterizer/circle_raster_painter.h"
#include "tilevane/render/rasterizer/line_painter.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"

using namespace tilevane;
using namespace tilevane::testing;

namespace {

const TileKey kKey(7, 3, 5);

PreparedFeature line(std::vector<float> points, const Json& properties = Json::object()) {
  return makeFeature(PreparedGeomType::line, {std::move(points)}, properties);
}

PreparedFeature point(float x, float y, const Json& properties = Json::object()) {
  return makeFeature(PreparedGeomType::point, {{x, y}}, properties);
}

PicturePtr draw(const std::string& layers, std::vector<PreparedFeature> features, double ratio = 1,
                PatternResolver* resolver = nullptr) {
  const auto theme = themeOf(layers);
  return recordAll(*theme, dataOf(kKey, tileOf(kKey, std::move(features))), 7, ratio, resolver);
}

std::shared_ptr<SpriteAtlas> sheet(double ratio) {
  QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::blue);
  const auto sprite = [ratio](double x, double y, double width, double height) {
    Sprite sprite;
    sprite.x = x;
    sprite.y = y;
    sprite.width = width;
    sprite.height = height;
    sprite.pixelRatio = ratio;
    return sprite;
  };
  SpriteMap sprites{{"dots", sprite(0, 0, 32, 32)}, {"thin", sprite(32, 0, 0.4, 8)},
                    {"overhang", sprite(48, 16, 32, 32)}, {"huge", sprite(0, 0, 5000, 8)}};
  return std::make_shared<SpriteAtlas>(image, sprites, ratio, "");
}

}  // namespace

TEST(RenderAreaPainter, FillOpacityMultipliesTheColoursAlpha) {
  const auto paths = commandsOf<cmd::DrawPath>(
      draw(R"j([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
               "paint": {"fill-color": "rgba(255, 0, 0, 0.5)", "fill-opacity": 0.5}}])j", {square(0, 0, 10, 10)}));
  ASSERT_EQ(paths.size(), 1u);
  // Colours are read on the 1/255 grid.
  EXPECT_NEAR(paths[0].paint.color.a, 0.25, 0.5 / 255);
  EXPECT_TRUE(paths[0].paint.antialias);
  EXPECT_EQ(paths[0].path.fillRule(), Qt::WindingFill);
}

TEST(RenderAreaPainter, OutlinesAreOneDevicePixelAndNeedAntialiasing) {
  const std::string outlineOnly = R"j([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-color": "rgba(0, 0, 0, 0)", "fill-outline-color": "blue"}}])j";
  const auto paths = commandsOf<cmd::DrawPath>(draw(outlineOnly, {square(0, 0, 10, 10)}, 2));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].paint.style, PaintStyle::stroke);
  EXPECT_DOUBLE_EQ(paths[0].paint.strokeWidth, 0.5);
  const auto aliased = commandsOf<cmd::DrawPath>(
      draw(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
               "paint": {"fill-color": "red", "fill-outline-color": "blue", "fill-antialias": false}}])",
           {square(0, 0, 10, 10)}));
  ASSERT_EQ(aliased.size(), 1u);
  EXPECT_FALSE(aliased[0].paint.antialias);
  EXPECT_EQ(aliased[0].paint.style, PaintStyle::fill);
  // A transparent fill without outline draws nothing and reports so.
  const auto theme = themeOf(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-opacity": 0}}])");
  EXPECT_EQ(TileRasterizer::recordSlice(dataOf(kKey, tileOf(kKey, {square(0, 0, 1, 1)})), 1, true, 0, nullptr, nullptr,
                                        1, 7, *theme).picture, nullptr);
}

// Without antialiasing a slanted edge steps from pixel to pixel: every pixel
// is either fully the fill's or untouched. With it (the default) the edge
// has partly covered pixels.
TEST(RenderAreaPainter, FillAntialiasFalseLeavesNoPartlyCoveredPixelsOnASlantedEdge) {
  const auto partlyCovered = [](const char* antialias, int& covered) {
    const std::string layers = std::string(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
        "paint": {"fill-color": "#ff0000")") + antialias + "}}]";
    const auto slanted = makeFeature(PreparedGeomType::polygon, {{20, 10, 230, 70, 90, 240}});
    const QImage image = TileRasterizer::toImage(draw(layers, {slanted}), 1);
    int partly = 0;
    covered = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        partly += alpha > 0 && alpha < 255;
        covered += alpha == 255;
      }
    }
    return partly;
  };
  int aliasedArea = 0, smoothArea = 0;
  EXPECT_EQ(partlyCovered(R"(, "fill-antialias": false)", aliasedArea), 0);
  EXPECT_GT(partlyCovered("", smoothArea), 200);
  // Both cover the triangle (its area is 22 050 px²).
  EXPECT_NEAR(aliasedArea, 22050, 400);
  EXPECT_NEAR(smoothArea, 22050, 400);
}

TEST(RenderAreaPainter, PatternsRepeatOnTheWorldGrid) {
  PatternResolver resolver(sheet(2));
  const auto image = resolver.imageFor("dots");
  ASSERT_TRUE(image);
  // 32 pixels at ratio 2: a period of 16 units; tile x 3 has phase 0, y 5 too
  // (1280 mod 16 = 0); a translate moves the origin.
  const Paint paint = patternPaint(*image, TileKey(7, 3, 5), true, 2, 0.5, QPointF(4, 0));
  const auto& shader = std::get<ImageShader>(paint.shader);
  EXPECT_EQ(shader.matrix.map(QPointF(32, 32)), QPointF(20, 16));
  EXPECT_EQ(paint.color, (Color{1, 1, 1, 0.5}));
  EXPECT_EQ(patternPaint(*image, TileKey(7, 1, 0), true, 2, 1).shader.index(), 1u);
  const auto& shifted = std::get<ImageShader>(patternPaint(*image, TileKey(7, 0, 0), true, 1, 1).shader);
  EXPECT_EQ(shifted.matrix.map(QPointF(0, 0)), QPointF(0, 0));
  // 256 mod 20 = 16 for a 20-unit pattern.
  QImage twenty(20, 20, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(std::get<ImageShader>(patternPaint(twenty, TileKey(7, 1, 0), true, 1, 1).shader).matrix.map(QPointF(0, 0)),
            QPointF(-16, 0));

  // A background pattern at opacity 0 draws nothing at all.
  const auto theme = themeOf(R"([{"id": "b", "type": "background",
      "paint": {"background-pattern": "dots", "background-opacity": 0, "background-color": "red"}}])");
  EXPECT_EQ(recordAll(*theme, dataOf(kKey, nullptr), 7, 1, &resolver), nullptr);
}

TEST(RenderAreaPainter, PatternResolverCachesCutsAndRefusesBrokenIcons) {
  PatternResolver resolver(sheet(1));
  EXPECT_FALSE(resolver.imageFor("missing"));
  EXPECT_FALSE(resolver.imageFor("missing"));
  EXPECT_EQ(resolver.lookups(), 1);
  EXPECT_FALSE(resolver.imageFor("thin"));   // narrower than a pixel
  EXPECT_FALSE(resolver.imageFor("huge"));   // beyond the size cap
  // An icon reaching past the sheet keeps its size; the outside part is
  // transparent.
  const auto overhang = resolver.imageFor("overhang");
  ASSERT_TRUE(overhang);
  EXPECT_EQ(overhang->size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(overhang->pixel(2, 2)), 255);
  EXPECT_EQ(qAlpha(overhang->pixel(20, 2)), 0);
  EXPECT_EQ(qAlpha(overhang->pixel(2, 20)), 0);
  resolver.dispose();
  resolver.dispose();
  EXPECT_FALSE(resolver.imageFor("dots"));
}

TEST(RenderAreaPainter, FlatExtrusionsBlendOverlapsOnce) {
  // Data-driven colour at opacity 0.6: one group layer, each footprint opaque.
  const auto picture = draw(R"([{"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "l",
      "paint": {"fill-extrusion-color": ["get", "c"], "fill-extrusion-opacity": 0.6}}])",
                            {square(0, 0, 20, 20, {{"c", "red"}}), square(10, 10, 30, 30, {{"c", "red"}})});
  const auto layers = commandsOf<cmd::SaveLayer>(picture);
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_DOUBLE_EQ(layers[0].paint.color.a, 0.6);
  const auto paths = commandsOf<cmd::DrawPath>(picture);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].paint.color.a, 1);
  const QImage image = TileRasterizer::toImage(picture, 1);
  EXPECT_NEAR(qAlpha(image.pixel(15, 15)), 153, 1);
  EXPECT_NEAR(qAlpha(image.pixel(5, 5)), 153, 1);
  // A uniform colour: every footprint in one path, drawn once.
  const auto shared = draw(R"j([{"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "l",
      "paint": {"fill-extrusion-color": "rgba(0, 0, 255, 0.2)", "fill-extrusion-opacity": 0.6}}])j",
                           {square(0, 0, 20, 20), square(10, 10, 30, 30)});
  const auto one = commandsOf<cmd::DrawPath>(shared);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].paint.color.a, 0.6);
}

namespace {

// Every footprint of a uniform flat extrusion in one non-zero path, drawn
// once: the pixels that drawing the footprints apart must keep.
QImage onePathOfEveryFootprint(const Theme& theme, const DisplayTileData& data, double zoom, double ratio) {
  auto& layer = *theme.layers()[0]->as<FillThemeLayer>();
  const EvalContext context(zoom, emptyMap(), u"", ExprValue());
  QPainterPath shared;
  shared.setFillRule(Qt::WindingFill);
  raster::eachFeature(layer, data, PreparedGeomType::polygon, QPointF(), zoom, nullptr,
                      [&](const PreparedFeature& feature, const EvalContext&, const TileTransform& transform,
                          const ClipRect* clip) { addPolygon(shared, feature, transform, clip); });
  Paint paint;
  paint.color = layer.color.eval(context);
  paint.color.a = std::clamp(layer.opacity.eval(context), 0.0, 1.0);
  paint.antialias = layer.antialias;
  QImage image = TileRasterizer::blankImage(ratio);
  RasterCanvas canvas(image);
  const double c = tilePixelSize(ratio);
  canvas.clipRect(QRectF(0, 0, c, c));
  canvas.scale(pixelScaleFor(ratio), pixelScaleFor(ratio));
  canvas.drawPath(shared, paint);
  return image;
}

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  }
  return n;
}

}  // namespace

TEST(RenderAreaPainter, FlatExtrusionsDrawnInGroupsOrStepsKeepTheOnePathsPixels) {
  // Footprints apart are drawn apart, ones that may share a pixel together:
  // a chain of overlapping squares is one path, however far its ends are.
  const std::string uniform = R"j([{"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "l",
      "paint": {"fill-extrusion-color": "#d8cfc4", "fill-extrusion-opacity": 0.6}}])j";
  const auto chain = commandsOf<cmd::DrawPath>(
      draw(uniform, {square(0, 0, 10, 10), square(100, 100, 110, 110), square(9, 0, 20, 10), square(19.5, 5, 30, 30),
                     square(35, 0, 40, 10), square(120, 0, 130, 10)}));
  EXPECT_EQ(chain.size(), 4u);  // the chain of three, the square 5 units from its end, and the two far ones

  // The San Francisco block's middle tile: buildings wall to wall, at its
  // own zoom and overzoomed, opaque and see-through, at both ratios, drawn
  // at once and in steps.
  const PreparedTilePtr tile = renderFixtureTile("real/sanfrancisco-15-5238-12666.mvt", TileKey(15, 5238, 12666));
  const struct {
    TileKey display;
    const char* opacity;
  } cases[] = {{TileKey(15, 5238, 12666), "0.6"}, {TileKey(16, 10477, 25333), "1"}, {TileKey(17, 20953, 50666), "0.6"}};
  for (const auto& c : cases) {
    const auto theme = themeOf(std::string(R"j([{"id": "x", "type": "fill-extrusion", "source": "s",
        "source-layer": "building", "paint": {"fill-extrusion-color": "#d8cfc4", "fill-extrusion-opacity": )j") +
                               c.opacity + "}}]");
    const DisplayTileData data = dataOf(c.display, tile);
    const double zoom = static_cast<double>(c.display.z());
    for (const double ratio : {1.0, 2.0}) {
      SCOPED_TRACE("tile at " + std::to_string(c.display.z()) + ", ratio " + std::to_string(ratio));
      const auto picture = recordAll(*theme, data, zoom, ratio);
      ASSERT_GT(commandsOf<cmd::DrawPath>(picture).size(), 10u);
      // As the render pump draws it, in steps of a few groups on one image.
      QImage drawn = TileRasterizer::blankImage(ratio);
      int layer = 0, steps = 0, asks = 0;
      std::size_t group = 0;
      while (layer < 1 && steps++ < 10000) {
        RasterCanvas canvas(drawn);
        const DrawnSlice slice = TileRasterizer::drawSlice(
            canvas, data, 1, true, layer, group, 0, [&asks] { return ++asks % 8 == 0; }, nullptr, ratio, zoom, *theme);
        layer = slice.nextLayer;
        group = slice.nextFeature;
      }
      EXPECT_GT(steps, 3);
      const QImage expected = onePathOfEveryFootprint(*theme, data, zoom, ratio);
      EXPECT_EQ(differingPixels(drawn, expected), 0);
      EXPECT_EQ(differingPixels(TileRasterizer::toImage(picture, ratio), expected), 0);
    }
  }
}

TEST(RenderLinePainter, StylesFollowWidthOpacityMiterAndBlur) {
  const auto miter = commandsOf<cmd::DrawPath>(
      draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l"}])", {line({0, 0, 50, 50})}));
  ASSERT_EQ(miter.size(), 1u);
  EXPECT_EQ(miter[0].paint.miterLimit, 2);
  EXPECT_EQ(miter[0].paint.cap, StrokeCap::butt);
  EXPECT_EQ(miter[0].paint.join, StrokeJoin::miter);
  for (const char* hidden : {R"({"line-opacity": 0})", R"({"line-width": 0})"}) {
    EXPECT_EQ(draw(std::string(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l", "paint": )") +
                       hidden + "}]",
                   {line({0, 0, 50, 50})}),
              nullptr);
  }
  // A data-driven width of 0 hides only that feature.
  const auto some = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": ["get", "w"]}}])", {line({0, 0, 5, 5}, {{"w", 0}}), line({0, 0, 5, 5}, {{"w", 3}})}));
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0].paint.strokeWidth, 3);
}

TEST(RenderLinePainter, BlurReducesTheWidthAndFadesWideRamps) {
  auto theme = themeOf(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 4, "line-blur": 0.2}}])");
  auto* layer = theme->layers()[0]->as<LineThemeLayer>();
  const EvalContext context(7, emptyMap(), u"", ExprValue());
  // s = 1: f = 1.2, half 2.5, h 1.2: width 4 + 1 - 1.2; sigma below 0.75 px.
  auto sharp = lineStyle(*layer, context, 1);
  ASSERT_TRUE(sharp);
  EXPECT_DOUBLE_EQ(sharp->paint.strokeWidth, 3.8);
  EXPECT_FALSE(sharp->paint.blurSigma);
  EXPECT_FALSE(lineBlurSigma(1.2, 1));
  EXPECT_NEAR(*lineBlurSigma(4, 1), std::sqrt(15.0 / 12), 1e-12);
  theme = themeOf(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 2, "line-blur": 5}}])");
  layer = theme->layers()[0]->as<LineThemeLayer>();
  // f = 6 > half = 1.5: fainter by 1.5 / 6; h = 1.5 gives a sigma of only
  // 0.32 pixels, so no mask.
  auto faint = lineStyle(*layer, context, 1);
  ASSERT_TRUE(faint);
  EXPECT_DOUBLE_EQ(faint->paint.color.a, 0.25);
  EXPECT_FALSE(faint->paint.blurSigma);
  // At pixel scale 4 the same ramp is blurred.
  EXPECT_TRUE(lineStyle(*layer, context, 4)->paint.blurSigma);
}

TEST(RenderLinePainter, OpaqueBlurredLayersStrokeOnePath) {
  const std::vector<PreparedFeature> three{line({0, 0, 50, 50}), line({0, 10, 50, 60}), line({0, 20, 50, 70})};
  const auto batched = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 6, "line-blur": 2}}])", three));
  ASSERT_EQ(batched.size(), 1u);
  EXPECT_TRUE(batched[0].paint.blurSigma);
  const auto separate = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 6, "line-blur": 4, "line-opacity": 0.5}}])", three));
  EXPECT_EQ(separate.size(), 3u);
  // Two pieces on one horizontal line: drawn sharp; one piece keeps its blur.
  const auto flat = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 6, "line-blur": 4, "line-opacity": 0.5}}])",
                                                   {makeFeature(PreparedGeomType::line, {{0, 5, 10, 5}, {20, 5, 30, 5}}),
                                                    line({0, 9, 30, 9})}));
  ASSERT_EQ(flat.size(), 2u);
  EXPECT_FALSE(flat[0].paint.blurSigma);
  EXPECT_TRUE(flat[1].paint.blurSigma);
}

TEST(RenderLinePainter, CasingsClearTheirGap) {
  const auto picture = draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 2, "line-gap-width": 4}}])", {line({0, 50, 100, 50})});
  ASSERT_EQ(commandsOf<cmd::SaveLayer>(picture).size(), 1u);
  const auto paths = commandsOf<cmd::DrawPath>(picture);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].paint.strokeWidth, 8);
  EXPECT_EQ(paths[1].paint.strokeWidth, 4);
  EXPECT_EQ(paths[1].paint.blendMode, BlendMode::clear);
  const QImage image = TileRasterizer::toImage(picture, 1);
  EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0);
  EXPECT_EQ(qAlpha(image.pixel(50, 47)), 255);
  EXPECT_EQ(qAlpha(image.pixel(50, 44)), 0);
  const auto blurred = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": 2, "line-gap-width": 4, "line-blur": 1}}])", {line({0, 50, 100, 50})}));
  EXPECT_EQ(blurred.at(1).paint.cap, StrokeCap::square);
}

namespace {

// The same picture with every layer as large as the clip allows.
PicturePtr withUnboundedLayers(const PicturePtr& picture) {
  std::vector<DrawCommand> commands = picture->commands();
  for (auto& c : commands) {
    if (auto* layer = std::get_if<cmd::SaveLayer>(&c)) layer->bounds.reset();
    if (auto* nested = std::get_if<cmd::DrawPicture>(&c)) nested->picture = withUnboundedLayers(nested->picture);
  }
  return std::make_shared<Picture>(std::move(commands));
}

}  // namespace

TEST(RenderLinePainter, ACasingsLayerHoldsEveryPixelOfItsStroke) {
  // Each casing (width 4 on both sides of a gap of 6: 14 wide) reaches far
  // beyond its path's bounds; drawn in its bounded layer it must be the
  // casing drawn in a layer the size of the tile. A V with
  // sin(half the angle) = 1/8 under a miter limit of 10 keeps its miter,
  // whose tip lies 8 half-widths (56 units) below the join; a square cap
  // at the end of a diagonal reaches 7√2 across from it.
  const float arm = 24, half = std::asin(1.0f / 8);
  const PreparedFeature v = line({128 - arm * std::sin(half), 60 - arm * std::cos(half), 128, 60,
                                  128 + arm * std::sin(half), 60 - arm * std::cos(half)});
  const PreparedFeature diagonal = line({100, 100, 150, 150});
  struct Case {
    const char* layout;
    const char* blur;
    PreparedFeature feature;
  };
  const std::vector<Case> cases = {
      {R"({"line-join": "miter", "line-miter-limit": 10})", "0", v},
      {R"({"line-join": "miter", "line-miter-limit": 10})", "3", v},
      {R"({"line-join": "bevel", "line-cap": "square"})", "0", diagonal},
      {R"({"line-join": "bevel", "line-cap": "square"})", "2", diagonal},
  };
  for (const Case& c : cases) {
    const std::string layers = std::string(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
        "layout": )") + c.layout + R"(, "paint": {"line-width": 4, "line-gap-width": 6, "line-blur": )" + c.blur + "}}]";
    for (const double ratio : {1.0, 2.0}) {
      const auto picture = draw(layers, {c.feature}, ratio);
      const auto bounds = commandsOf<cmd::SaveLayer>(picture).at(0).bounds;
      ASSERT_TRUE(bounds);
      EXPECT_LT(bounds->width(), 200) << c.layout << " blur " << c.blur << " at " << ratio << ": a bounded layer";
      const QImage bounded = TileRasterizer::toImage(picture, ratio);
      const QImage whole = TileRasterizer::toImage(withUnboundedLayers(picture), ratio);
      EXPECT_TRUE(bounded == whole) << c.layout << " blur " << c.blur << " at " << ratio;
    }
  }
}

TEST(RenderLinePainter, DashesAndPolygonOutlines) {
  // One entry: solid. [0, 2] with round caps: dots 0.01 long, 2 widths apart.
  const auto solid = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-dasharray": [3]}}])", {line({0, 0, 10, 0})}));
  EXPECT_EQ(solid.at(0).path.elementCount(), 2);
  const auto dots = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "layout": {"line-cap": "round"}, "paint": {"line-width": 2, "line-dasharray": [0, 2]}}])", {line({0, 0, 13, 0})}));
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].path.elementCount(), 8);  // four dots at 0, 4.01, 8.02, 12.03
  EXPECT_NEAR(dots[0].path.elementAt(1).x, 0.01, 1e-9);
  // Negative entries count as 0; a pattern that sums to less than an output
  // pixel (zero included) is drawn solid instead of as countless dashes.
  struct DashCase {
    const char* dasharray;
    int elements;  // of the one path drawn
  };
  // Width 2 at one pixel per unit: [0.2, 0.2] is 0.8 pixels long; [3, -1]
  // gives dashes 6 long with gaps of 0.01 over the 13 units.
  for (const DashCase& c : {DashCase{"[0, -0.0021]", 2}, DashCase{"[0.2, 0.2]", 2}, DashCase{"[0, 0]", 2},
                            DashCase{"[-1, 0.4]", 2}, DashCase{"[3, -1]", 6}}) {
    const auto paths = commandsOf<cmd::DrawPath>(draw(std::string(R"([{"id": "l", "type": "line", "source": "s",
        "source-layer": "l", "paint": {"line-width": 2, "line-dasharray": )") + c.dasharray + "}}]",
                                                      {line({0, 0, 13, 0})}));
    ASSERT_EQ(paths.size(), 1u) << c.dasharray;
    EXPECT_EQ(paths[0].path.elementCount(), c.elements) << c.dasharray;
  }
  // A polygon drawn by a line layer is a closed outline; cut by the clip it
  // becomes open pieces.
  const auto ring = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l"}])",
                                                  {square(10, 10, 20, 20)}));
  const auto& closedPath = ring.at(0).path;
  EXPECT_EQ(QPointF(closedPath.elementAt(closedPath.elementCount() - 1)), QPointF(10, 10));
  // The pattern that the sprite sheet lacks falls back to line-color.
  PatternResolver resolver(sheet(1));
  const auto fallback = commandsOf<cmd::DrawPath>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-pattern": "nope"}}])", {line({0, 0, 10, 0})}, 1, &resolver));
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0].paint.color, (Color{0, 0, 0, 1}));
}

TEST(RenderLinePainter, MiterJoinedDenseStrokesInBandsAreTheStrokesDrawnWhole) {
  // Narrow V-shaped contours with their joins 9 units from the edges between
  // bands of rows (every 16 units), pointing across them: at width 6 and a
  // miter limit of 4 each miter (3.5 times the width across the join) is
  // kept, and its tip lies 10.5 units from its join, 1.5 into the next band.
  // That band must stroke the contour too, though none of its points lie
  // there. One feature of all the contours is stroked in bands; each
  // contour on its own is one feature stroked whole, the reference.
  const auto theme = themeOf(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "layout": {"line-join": "miter", "line-miter-limit": 4}, "paint": {"line-width": 6}}])");
  const float arm = 2, rise = std::sqrt(45.0f);  // a 7-unit arm, sin(half the angle) = 1 / 3.5
  GeometryParts contours;
  // Every other edge, so that no two contours overlap: stroked apart they
  // would blend where one stroke of both covers once.
  for (int edge = 32; edge < 256; edge += 32) {
    for (float x = 10; x < 250; x += 28) {
      const auto y = static_cast<float>(edge);
      contours.push_back({x - arm, y - 9 - rise, x, y - 9, x + arm, y - 9 - rise});                // tip down
      contours.push_back({x + 14 - arm, y + 9 + rise, x + 14, y + 9, x + 14 + arm, y + 9 + rise});  // tip up
    }
  }
  std::vector<PreparedFeature> apart;
  for (const auto& contour : contours) apart.push_back(makeFeature(PreparedGeomType::line, {contour}));
  const DisplayTileData dense = dataOf(kKey, tileOf(kKey, {makeFeature(PreparedGeomType::line, contours)}));
  const DisplayTileData whole = dataOf(kKey, tileOf(kKey, std::move(apart)));
  for (const double ratio : {1.0, 2.0}) {
    // Stopping after every band when `stop` says so; the bands cut counted.
    const auto drawn = [&](const DisplayTileData& data, bool stop, int& cuts) {
      QImage image = TileRasterizer::blankImage(ratio);
      DrawnSlice slice;
      do {
        RasterCanvas canvas(image);
        slice = TileRasterizer::drawSlice(canvas, data, 1, true, slice.nextLayer, slice.nextFeature, slice.nextPiece,
                                          [stop] { return stop; }, nullptr, ratio, 7, *theme);
        cuts += slice.nextPiece > 0 ? 1 : 0;
      } while (slice.nextLayer < 1);
      return image;
    };
    int cuts = 0, none = 0;
    const QImage steps = drawn(dense, true, cuts);
    const QImage atOnce = drawn(dense, false, none);
    const QImage reference = drawn(whole, false, none);
    EXPECT_GT(cuts, 10) << ratio << ": stroked in bands";
    EXPECT_EQ(none, 0) << ratio;
    EXPECT_TRUE(steps == atOnce) << ratio;
    EXPECT_TRUE(atOnce == reference) << ratio;
  }
}

TEST(RenderCirclePainter, StrokesAndFillRadii) {
  const auto opaque = commandsOf<cmd::DrawCircle>(draw(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l",
      "paint": {"circle-radius": 5, "circle-stroke-width": 2, "circle-stroke-color": "red"}}])", {point(50, 50)}));
  ASSERT_EQ(opaque.size(), 2u);
  EXPECT_EQ(opaque[0].radius, 6);
  EXPECT_EQ(opaque[1].radius, 6);
  EXPECT_EQ(opaque[1].paint.strokeWidth, 2);
  const auto translucent = commandsOf<cmd::DrawCircle>(draw(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l",
      "paint": {"circle-radius": 5, "circle-stroke-width": 2, "circle-stroke-opacity": 0.5}}])", {point(50, 50)}));
  EXPECT_EQ(translucent.at(0).radius, 5);
  const auto negative = commandsOf<cmd::DrawCircle>(draw(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l",
      "paint": {"circle-radius": 5, "circle-stroke-width": -2}}])", {point(50, 50)}));
  ASSERT_EQ(negative.size(), 1u);
  EXPECT_EQ(negative[0].radius, 5);
  // 10 units left of the tile: culled with radius 8, drawn with a stroke of 3.
  EXPECT_EQ(draw(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l",
      "paint": {"circle-radius": 8}}])", {point(-10, 50)}), nullptr);
  EXPECT_NE(draw(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l",
      "paint": {"circle-radius": 8, "circle-stroke-width": 3}}])", {point(-10, 50)}), nullptr);
}

TEST(RenderCirclePainter, BlurredCirclesFadeOverTheBlurFraction) {
  const auto shader = blurredCircle(QPointF(0, 0), Color{1, 0, 0, 1}, std::nullopt, 4, 0, 0.01, 2);
  ASSERT_EQ(shader.stops.size(), 10u);
  EXPECT_EQ(shader.stops[0], 0);
  EXPECT_DOUBLE_EQ(shader.stops[1], 0.875);
  EXPECT_DOUBLE_EQ(shader.stops[2], 0.890625);
  EXPECT_EQ(shader.stops.back(), 1);
  EXPECT_EQ(shader.colors.front(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(shader.colors.back().a, 0);
  // With a stroke the fill turns into it just inside the inner fraction.
  const auto stroked = blurredCircle(QPointF(0, 0), Color{1, 0, 0, 1}, Color{0, 0, 1, 0.5}, 6, 2, 0.1, 1);
  EXPECT_EQ(stroked.stops.size(), 19u);  // 1 appears in both series
  EXPECT_DOUBLE_EQ(stroked.colors[1].b, 0);
  const Color& atInner = stroked.colors[std::size_t(std::find(stroked.stops.begin(), stroked.stops.end(), 0.75) -
                                                   stroked.stops.begin())];
  EXPECT_DOUBLE_EQ(atInner.a, 0.5);
  EXPECT_DOUBLE_EQ(atInner.b, 1);
}

TEST(RenderRasterPainter, ColourMatricesFollowTheRasterProperties) {
  auto filterOf = [](const std::string& paint) {
    const auto theme = themeOf(R"([{"id": "r", "type": "raster", "source": "r", "paint": )" + paint + "}]");
    return rasterColorFilter(*theme->layers()[0]->as<RasterThemeLayer>(), EvalContext(7, emptyMap(), u"", ExprValue()));
  };
  EXPECT_FALSE(filterOf("{}"));
  EXPECT_FALSE(filterOf(R"({"raster-hue-rotate": 360})"));
  EXPECT_EQ(filterOf(R"({"raster-hue-rotate": -90})"), filterOf(R"({"raster-hue-rotate": 270})"));
  const auto grey = filterOf(R"({"raster-saturation": -1})");
  ASSERT_TRUE(grey);
  const Color c = applyColorMatrix(*grey, Color{0.9, 0.3, 0, 1});
  EXPECT_NEAR(c.r, 0.4, 1e-12);
  EXPECT_NEAR(c.g, 0.4, 1e-12);
  EXPECT_NEAR(c.b, 0.4, 1e-12);
  EXPECT_EQ((*filterOf(R"({"raster-contrast": 1})"))[0], 1000);
  const auto dim = filterOf(R"({"raster-brightness-min": 0.2, "raster-brightness-max": 0.6})");
  EXPECT_NEAR((*dim)[0], 0.4, 1e-12);
  EXPECT_NEAR((*dim)[4], 51, 1e-12);
}

TEST(RenderRasterPainter, ShallowerTilesContributeTheirPart) {
  const auto theme = themeOf(R"([{"id": "r", "type": "raster", "source": "r",
      "paint": {"raster-opacity": 0.5, "raster-resampling": "nearest"}}])");
  auto raster = std::make_shared<RasterTile>();
  raster->key = TileKey(5, 0, 1);
  raster->image = QImage(256, 256, QImage::Format_ARGB32_Premultiplied);
  DisplayTileData data;
  data.key = TileKey(7, 1, 6);
  data.rasters["r"] = raster;
  const auto images = commandsOf<cmd::DrawImageRect>(recordAll(*theme, data, 6));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].source, QRectF(64, 128, 64, 64));
  EXPECT_EQ(images[0].target, QRectF(0, 0, 256, 256));
  EXPECT_EQ(images[0].paint.filterQuality, FilterQuality::none);
  EXPECT_EQ(images[0].paint.color.a, 0.5);
  EXPECT_FALSE(images[0].paint.colorFilter);
  data.rasters.clear();
  EXPECT_EQ(recordAll(*theme, data, 6), nullptr);
}

TEST(RenderPainters, LengthsTheCanvasCannotTakeSkipTheFeature) {
  // Expressions never give non-finite numbers (they fall back to the
  // default), but they can give any size: 10^4 units is beyond 16 tiles.
  for (const char* paint : {R"({"line-width": ["^", 10, ["get", "e"]]})", R"({"line-offset": ["^", 10, ["get", "e"]]})",
                            R"({"line-gap-width": ["^", 10, ["get", "e"]]})", R"({"line-blur": ["^", 10, ["get", "e"]]})"}) {
    EXPECT_EQ(draw(std::string(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l", "paint": )") + paint +
                       "}]",
                   {line({0, 0, 10, 10}, {{"e", 4}})}),
              nullptr)
        << paint;
  }
  for (const char* paint : {R"({"circle-radius": ["^", 10, ["get", "e"]]})", R"({"circle-blur": ["^", 10, ["get", "e"]]})",
                            R"({"circle-stroke-width": ["^", 10, ["get", "e"]]})"}) {
    EXPECT_EQ(draw(std::string(R"([{"id": "c", "type": "circle", "source": "s", "source-layer": "l", "paint": )") +
                       paint + "}]",
                   {point(5, 5, {{"e", 4}})}),
              nullptr)
        << paint;
  }
  // The same features with ordinary values are drawn.
  EXPECT_NE(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-width": ["^", 10, ["get", "e"]]}}])", {line({0, 0, 10, 10}, {{"e", 0}})}), nullptr);
}

TEST(RenderPatterns, FillsBackgroundsExtrusionsAndLinesUseTheSpriteImages) {
  PatternResolver resolver(sheet(2));
  // A patterned fill: a shader paint at the fill opacity, no outline; the
  // translate moves the pattern's origin with the geometry.
  const auto fill = commandsOf<cmd::DrawPath>(draw(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-pattern": "dots", "fill-opacity": 0.5, "fill-outline-color": "red", "fill-translate": [3, 0]}}])",
                                                   {square(0, 0, 10, 10)}, 1, &resolver));
  ASSERT_EQ(fill.size(), 1u);
  ASSERT_EQ(fill[0].paint.shader.index(), 1u);
  EXPECT_EQ(fill[0].paint.color, (Color{1, 1, 1, 0.5}));
  EXPECT_EQ(std::get<ImageShader>(fill[0].paint.shader).matrix.map(QPointF(0, 0)), QPointF(3, 0));
  // Without a resolver the same layer is a plain fill with its outline.
  EXPECT_EQ(commandsOf<cmd::DrawPath>(draw(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-pattern": "dots", "fill-outline-color": "red"}}])", {square(0, 0, 10, 10)})).size(), 2u);
  // A background pattern covers the tile with its overhang.
  const auto background = commandsOf<cmd::DrawRect>(draw(R"([{"id": "b", "type": "background",
      "paint": {"background-pattern": "dots"}}])", {point(1, 1)}, 1, &resolver));
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(background[0].rect, QRectF(-4, -4, 264, 264));
  EXPECT_EQ(background[0].paint.shader.index(), 1u);
  // Extrusion patterns are drawn at full alpha inside the group layer.
  const auto extrusion = draw(R"([{"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "l",
      "paint": {"fill-extrusion-pattern": "dots", "fill-extrusion-opacity": 0.5}}])", {square(0, 0, 10, 10)}, 1, &resolver);
  EXPECT_EQ(commandsOf<cmd::SaveLayer>(extrusion).size(), 1u);
  EXPECT_EQ(commandsOf<cmd::DrawPath>(extrusion).at(0).paint.color.a, 1);
  // A line pattern stamps the image along the line, its height the width.
  const auto stamps = commandsOf<cmd::DrawAtlas>(draw(R"([{"id": "l", "type": "line", "source": "s", "source-layer": "l",
      "paint": {"line-pattern": "dots", "line-width": 4}}])", {line({0, 10, 100, 10})}, 1, &resolver));
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_EQ(stamps[0].transforms.size(), 25u);  // 32 × 32 pixels at width 4: every 4 units
  EXPECT_DOUBLE_EQ(stamps[0].transforms[0].scos, 4.0 / 32);
}

TEST(RenderPainters, HillshadeLayersWithoutElevationTilesDrawNothing) {
  EXPECT_EQ(draw(R"([{"id": "h", "type": "hillshade", "source": "r"}])", {point(1, 1)}), nullptr);
}
