// The label painter's frame over small fixtures: placement order as a total
// order, when passes run and what frames between them show, fades in
// eighths, one drawn copy per label, preparation's cull, sizes and unsafe
// style numbers, and drawing (groups by opacity, text with its halo, SDF
// icons) on recorded and raster canvases. Text is laid out in the bundled
// Vazirmatn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include <QCoreApplication>
#include <QEventLoop>

#include "tests/tilevane/labelpainter/glyph_run_fixture.h"
#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tests/tilevane/render/rasterizer/rasterizer_test_support.h"
#include "tilevane/labelpainter/curved_label.h"
#include "tilevane/labelpainter/glyph_sprites.h"
#include "tilevane/labelpainter/label_drawing.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/canvas/raster_canvas.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::themeOf;

// Builds a theme with a single symbol layer from raw JSON. The zooms text is pasted between two
// members of the layer object, so it has to end with a comma, as in "minzoom": 10, "maxzoom": 14,
// followed by the layout.
std::shared_ptr<SymbolThemeLayer> symbolLayer(const std::string& layout, const std::string& paint = "{}",
                                              const std::string& zooms = "") {
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l", )" + zooms +
                             R"("layout": )" + layout + R"(, "paint": )" + paint + "}]");
  // The returned pointer addresses the layer but shares ownership of the whole theme, so the theme
  // lives as long as somebody holds the layer.
  return std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
}

// Candidates and their frame records; the instances stay where they are.
struct Frame {
  // A deque keeps references to its elements valid when more are appended at the end. The placed
  // records point into it, and a vector would leave them dangling as soon as it reallocated.
  std::deque<SymbolInstance> instances;
  std::vector<PlacedSymbol> placed;

  // The returned reference points into the placed vector and may be invalid after the next add, so
  // callers change the record at once. An id of 0 asks for a number counted from 1; passing the
  // same id twice makes two copies of one label.
  PlacedSymbol& add(std::shared_ptr<SymbolThemeLayer> layer, std::u16string text, QPointF at, std::int32_t id = 0) {
    SymbolInstance& s = instances.emplace_back();
    s.layer = std::move(layer);
    s.text = std::move(text);
    s.properties = valueFromJson(Json::object());
    s.geometryType = u"Point";
    PlacedSymbol p;
    p.instance = &s;
    p.id = id ? id : static_cast<std::int32_t>(placed.size()) + 1;
    p.position = at;
    // The position in the frame is the last resort that separates otherwise equal labels in the
    // placement order.
    p.order = static_cast<int>(placed.size());
    placed.push_back(p);
    return placed.back();
  }
};

std::vector<std::int32_t> idsOf(const std::vector<PlacedSymbol>& drawn) {
  std::vector<std::int32_t> ids;
  for (const PlacedSymbol& p : drawn) ids.push_back(p.id);
  return ids;
}

class LabelPainterTest : public testing::ParagraphTest {
 protected:
  LabelPainterTest() { painter.setFontFamily(testing::fixedStyle().family); }

  // Paints one frame onto a recorder with no tiles and no sprite sheet, and returns the labels
  // reported as drawn. The picture replaces the previous one, so fadeOpacities describes the
  // latest call.
  std::vector<PlacedSymbol> paint(const Frame& frame, Micros now, std::int64_t version, double zoom = 10,
                                  QSizeF size = {400, 300}) {
    PictureRecorder canvas;
    auto drawn = painter.paint(canvas, {}, now, version, size, 1, zoom, nullptr, frame.placed);
    last = canvas.finish();
    return drawn;
  }
  // The opacities fading labels were drawn at: each layer's, and each image
  // copy's below 1 outside layers.
  std::vector<double> fadeOpacities() const {
    std::vector<double> out;
    int layers = 0;
    // A restore does not say what it closes. This stack remembers it, so that an ordinary save
    // inside a layer does not lower the layer count when it ends.
    std::vector<bool> opened;  // whether each open save is a layer
    for (const DrawCommand& c : last->commands()) {
      if (const auto* layer = std::get_if<cmd::SaveLayer>(&c)) {
        // Nested layers are skipped, because the outermost one already carries the fade. An empty
        // result means that neither a layer nor a translucent image was used, which the tests read
        // as fully shown.
        if (layers == 0) out.push_back(layer->paint.color.a);
        opened.push_back(true);
        ++layers;
      } else if (std::holds_alternative<cmd::Save>(c)) {
        opened.push_back(false);
      } else if (std::holds_alternative<cmd::Restore>(c) && !opened.empty()) {
        if (opened.back()) --layers;
        opened.pop_back();
      } else if (const auto* image = std::get_if<cmd::DrawImageRect>(&c)) {
        if (layers == 0 && image->paint.color.a < 1) out.push_back(image->paint.color.a);
      }
    }
    return out;
  }

  // Adds the label paintRedOnBlue looks at: 24-pixel red text with a blue
  // halo at (100, 50).
  static void addRedOnBlue(Frame& frame, std::u16string text) {
    frame.add(symbolLayer(R"({"text-size": 24})", R"({"text-color": "#ff0000", "text-halo-color": "#0000ff",
                                                      "text-halo-width": 2})"),
              std::move(text), {100, 50});
  }

  // What one frame of a red label with a blue halo at (100, 50) put on a
  // clear 200 × 100 canvas: the labels drawn, red and blue pixels, and
  // pixels farther than 70 by 30 from the label.
  struct Ink {
    std::size_t drawn = 0;
    int red = 0, blue = 0, outside = 0;
  };
  Ink paintRedOnBlue(const Frame& frame) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    Ink ink;
    {
      // The canvas lives in its own scope and is gone before the image is read below.
      RasterCanvas canvas(image);
      // One frame on a painter that has not shown the label before draws it at the first eighth of
      // its fade. The counts below therefore accept pixels of any non-zero alpha.
      ink.drawn = painter.paint(canvas, {}, 1000000, 1, {200, 100}, 1, 10, nullptr, frame.placed).size();
    }
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) == 0) continue;
        if (std::abs(x - 100) > 70 || std::abs(y - 50) > 30) ++ink.outside;
        // Comparing channels with each other works at any alpha. A pixel with red 200 and blue 90
        // counts as red, while a blend such as 150 and 100 counts as neither.
        if (qRed(p) > 2 * qBlue(p)) ++ink.red;
        if (qBlue(p) > 2 * qRed(p)) ++ink.blue;
      }
    }
    return ink;
  }

  LabelPainter painter;
  PicturePtr last;
};

TEST(LabelPriority, IsATotalOrderWhateverTheSortKeys) {
  const auto layer = symbolLayer("{}");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double keys[] = {nan, 1, -0.0, 0.0, -1, nan, 0.0, 2};
  Frame frame;
  for (std::size_t i = 0; i < std::size(keys); ++i) frame.add(layer, u"x", {0, 0});
  // The key belongs to the instance, and the records reach it through their pointer, so it can
  // still be set after the records were made.
  for (std::size_t i = 0; i < frame.instances.size(); ++i) frame.instances[i].sortKey = keys[i];
  // This label has key 0 and would sort in the middle; being an incumbent outranks the sort key.
  frame.placed[6].incumbent = true;
  // Antisymmetric, and a strict order for std::sort.
  for (const PlacedSymbol& a : frame.placed) {
    EXPECT_EQ(LabelPainter::byPlacementPriority(a, a), 0);
    for (const PlacedSymbol& b : frame.placed) {
      if (&a == &b) continue;
      EXPECT_EQ(LabelPainter::byPlacementPriority(a, b), -LabelPainter::byPlacementPriority(b, a));
      // Two different records never compare equal, because their frame order differs at the
      // latest. A tie would make the result depend on the sorting algorithm.
      EXPECT_NE(LabelPainter::byPlacementPriority(a, b), 0);
    }
  }
  std::vector<PlacedSymbol> sorted = frame.placed;
  std::sort(sorted.begin(), sorted.end(),
            [](const PlacedSymbol& a, const PlacedSymbol& b) { return LabelPainter::byPlacementPriority(a, b) < 0; });
  // The incumbent first, then -1, -0, 0, 1, 2, NaN, NaN (frame order breaks the ties).
  EXPECT_EQ(idsOf(sorted), (std::vector<std::int32_t>{7, 5, 3, 4, 2, 8, 1, 6}));
}

TEST(LabelPriority, LaterLayersDeeperSourcesThenFeatureAnchorAndDistanceGoFirst) {
  const auto layer = symbolLayer("{}");
  Frame frame;
  for (int i = 0; i < 6; ++i) frame.add(layer, u"x", {0, 0});
  auto& s = frame.instances;
  // Each record wins over the next by one more criterion: layer index 2 over 0, zoom 6 over 5,
  // then the smaller feature index, anchor index and path distance. The first record has no source
  // key of its own, so its layer index must be looked at before the keys.
  s[0].layerIndex = 2;
  s[1].sourceKey = TileKey(6, 1, 1);
  s[2].sourceKey = TileKey(5, 0, 0);
  s[3].sourceKey = TileKey(5, 0, 0), s[3].featureIndex = 1;
  s[4].sourceKey = TileKey(5, 0, 0), s[4].featureIndex = 1, s[4].anchorIndex = 1;
  s[5].sourceKey = TileKey(5, 0, 0), s[5].featureIndex = 1, s[5].anchorIndex = 1, s[5].pathDistance = 3;
  for (std::size_t i = 0; i + 1 < frame.placed.size(); ++i) {
    EXPECT_LT(LabelPainter::byPlacementPriority(frame.placed[i], frame.placed[i + 1]), 0) << i;
  }
}

TEST_F(LabelPainterTest, AFirstFramePlacesAtOnceAndLabelsFadeInByEighths) {
  Frame frame;
  const auto layer = symbolLayer(R"({"text-size": 16})");
  frame.add(layer, u"تهران", {100, 100});
  frame.add(layer, u"Karaj", {300, 200});
  // A painter without a previous pass does not wait for the throttle, so both labels are placed in
  // the very first frame.
  EXPECT_EQ(idsOf(paint(frame, 1000000, 1)), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(fadeOpacities(), (std::vector<double>{0.125, 0.125}));
  EXPECT_EQ(painter.placedIds().size(), 2u);
  // 75 ms later: half way.
  paint(frame, 1075000, 1);
  EXPECT_EQ(fadeOpacities(), (std::vector<double>{0.5, 0.5}));
  // 300 ms after the first frame the 150 ms fade is complete, and the labels are drawn without a
  // layer.
  paint(frame, 1300000, 1);
  EXPECT_TRUE(fadeOpacities().empty()) << "fully shown";
}

TEST_F(LabelPainterTest, FramesWithoutAPassShowOnlyTheLastPassLabels) {
  Frame frame;
  const auto layer = symbolLayer("{}");
  frame.add(layer, u"Tehran", {100, 100});
  paint(frame, 1000000, 1);
  // The pass number tells a repeated drawing of the old result from a new placement, which the
  // list of drawn labels alone cannot do.
  const std::int64_t pass = painter.passNumber();
  // Same version, same size: no pass; a new candidate does not show.
  frame.add(layer, u"Qom", {300, 200});
  EXPECT_EQ(idsOf(paint(frame, 1010000, 1)), std::vector<std::int32_t>{1});
  EXPECT_EQ(painter.passNumber(), pass);
  // A new canvas size places at once, even within 150 ms.
  EXPECT_EQ(idsOf(paint(frame, 1020000, 1, 10, {500, 300})), (std::vector<std::int32_t>{1, 2}));
  EXPECT_GT(painter.passNumber(), pass);
  // A changed version waits for the throttle.
  frame.add(layer, u"Rasht", {200, 50});
  // Only 10 ms have passed since the pass for the new size, so the old two labels are drawn and
  // the change stays pending. The next call comes 180 ms after that pass, beyond the 150 ms
  // interval.
  EXPECT_EQ(paint(frame, 1030000, 2, 10, {500, 300}).size(), 2u);
  EXPECT_TRUE(painter.placementPending());
  EXPECT_EQ(paint(frame, 1200000, 2, 10, {500, 300}).size(), 3u);
}

TEST_F(LabelPainterTest, TwoCopiesOfOneLabelAreDrawnOnce) {
  Frame frame;
  const auto layer = symbolLayer("{}");
  frame.add(layer, u"Tehran", {100, 100}, 7);
  frame.add(layer, u"Tehran", {102, 100}, 7);
  EXPECT_EQ(paint(frame, 1000000, 1).size(), 1u);
  // The second frame has the same version and runs no pass, so a frame that only repeats the last
  // result has to drop the extra copy as well.
  EXPECT_EQ(paint(frame, 1010000, 1).size(), 1u);
}

TEST_F(LabelPainterTest, CollidingLabelsLeaveTheLowerPriorityOneOut) {
  Frame frame;
  frame.add(symbolLayer("{}"), u"Tehran", {100, 100});
  frame.add(symbolLayer("{}"), u"Tehran Pars", {104, 102});
  frame.instances[1].layerIndex = 1;  // claims its space first
  // The boxes start 4 by 2 pixels apart and overlap. The label added first loses its place, so the
  // layer index decides and not the order in the frame.
  EXPECT_EQ(idsOf(paint(frame, 1000000, 1)), std::vector<std::int32_t>{2});
}

TEST_F(LabelPainterTest, ALabelFadesOutFromItsLastCopyAfterItsCandidateWent) {
  Frame frame;
  const auto layer = symbolLayer("{}");
  frame.add(layer, u"Tehran", {100, 100});
  paint(frame, 1000000, 1);
  paint(frame, 1300000, 1);  // fully shown
  Frame ghost;
  // A ghost record takes no part in placement; it only gives the fading label a position to be
  // drawn from. The flag is set on the returned reference before the next add can move the
  // records.
  ghost.add(layer, u"Tehran", {100, 100}).ghostOnly = true;
  ghost.add(layer, u"Qom", {300, 200});
  const auto drawn = paint(ghost, 1375000, 2);
  // The label placed by the new pass comes before the one fading out. Its opacity is the first
  // eighth, while the ghost is half way: 1 - 75 / 150 = 0.5.
  EXPECT_EQ(idsOf(drawn), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(fadeOpacities(), (std::vector<double>{0.125, 0.5}));
  EXPECT_TRUE(painter.hasActiveFades());
  // Another 225 ms exceed what was left of the fade, so the ghost is no longer drawn although its
  // record is still passed in.
  EXPECT_EQ(idsOf(paint(ghost, 1600000, 2)), std::vector<std::int32_t>{2}) << "faded out";
}

TEST_F(LabelPainterTest, LayersNearTheirMaximumZoomFadeAndAreHiddenAtTheEnd) {
  Frame frame;
  frame.add(symbolLayer("{}", "{}", R"("minzoom": 10, "maxzoom": 14,)"), u"Tehran", {100, 100});
  // 13.75 is exactly a quarter level below the maximum, where the zoom fade has not begun. The
  // second call finishes the fade-in, so that later opacities come from the zoom alone.
  paint(frame, 1000000, 1, 13.75);
  paint(frame, 1300000, 1, 13.75);
  EXPECT_TRUE(fadeOpacities().empty());
  paint(frame, 1310000, 2, 13.875);
  EXPECT_EQ(fadeOpacities(), std::vector<double>{0.5});
  // 14 - 13.97 = 0.03 is less than 1/32, so the zoom opacity is 0. The label is not reported as
  // drawn but keeps its place among the placed ids.
  EXPECT_TRUE(paint(frame, 1500000, 3, 13.97).empty()) << "placed but invisible";
  EXPECT_EQ(painter.placedIds().size(), 1u);
}

TEST_F(LabelPainterTest, PreparationCullsZoomGatesAndClampsTheTextSize) {
  const auto layer = symbolLayer(R"({"text-size": 200})", "{}", R"("minzoom": 10, "maxzoom": 14,)");
  Frame frame;
  frame.add(layer, u"Tehran", {-150, -150});
  frame.add(layer, u"Tehran", {-150.5, 0});
  // The same record is prepared several times in one spot below. A permissive index leaves culling
  // and the zoom range as the reasons for a refusal.
  CollisionIndex index = CollisionIndex::permissive();
  const auto kept = painter.prepare(frame.placed[0], index, nullptr, {400, 300}, 10, 10);
  ASSERT_TRUE(kept);
  // On a base size of 16 the requested 200 would be a scale of 12.5. It is capped at 6, which is
  // 96 pixels.
  EXPECT_EQ(kept->textScale, 6);
  // Positions up to 150 pixels outside the canvas are kept, and half a pixel more is culled.
  EXPECT_FALSE(painter.prepare(frame.placed[1], index, nullptr, {400, 300}, 10, 10));
  EXPECT_TRUE(painter.prepare(frame.placed[0], index, nullptr, {400, 300}, 13.99, 13.99));
  // The maximum zoom itself is already outside the range. The last argument of the next call
  // switches this gate off.
  EXPECT_FALSE(painter.prepare(frame.placed[0], index, nullptr, {400, 300}, 14, 14));
  EXPECT_TRUE(painter.prepare(frame.placed[0], index, nullptr, {400, 300}, 14, 14, false));
}

TEST_F(LabelPainterTest, UnsafeStyleNumbersDropTheirPartOrTakeTheirDefault) {
  struct Case {
    const char* layout;
    bool drawn;
  };
  // Division by zero is how a style makes infinities and NaN.
  const Case cases[] = {
      {R"({"text-size": ["/", 0, 0]})", true},  // the style's default size
      {R"({"text-size": ["/", 1, 0]})", true},  // infinite: the largest size
      {R"({"text-size": 0.5})", false},
      {R"({"text-offset": [["/", 0, 0], 1], "text-padding": ["/", 0, 0], "text-rotate": ["/", 1, 0]})", true},
      {R"({"text-letter-spacing": ["/", 0, 0], "text-line-height": ["/", 1, 0], "text-max-width": ["/", 0, 0]})",
       true},
  };
  for (const Case& c : cases) {
    Frame frame;
    // The infinite halo width is added to each case, so text that survives also has to cope with
    // an unusable halo.
    frame.add(symbolLayer(c.layout, R"({"text-halo-width": ["/", 1, 0], "text-halo-color": "#fff"})"), u"Tehran",
              {100, 100});
    CollisionIndex index(400, 300);
    const auto drawable = painter.prepare(frame.placed[0], index, nullptr, {400, 300}, 10, 10);
    // A size of 0.5 is a valid number but too small, so nothing is left to draw. NaN and infinity
    // are replaced instead and still give a label.
    EXPECT_EQ(drawable.has_value(), c.drawn) << c.layout;
    if (!drawable) continue;
    EXPECT_TRUE(std::isfinite(drawable->angle)) << c.layout;
    EXPECT_TRUE(std::isfinite(drawable->textBox.left()) && std::isfinite(drawable->textBox.width())) << c.layout;
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    RasterCanvas canvas(image);
    // Nothing is asserted about the pixels. The call checks that the values left after preparation
    // can go through real drawing.
    drawSymbol(canvas, *drawable, 1);
  }
}

TEST_F(LabelPainterTest, UnsafeIconNumbersDropTheIconOrTakeTheirDefault) {
  Sprite dot;
  dot.width = dot.height = 8;
  auto sheet = std::make_shared<const SpriteAtlas>(QImage(8, 8, QImage::Format_ARGB32_Premultiplied),
                                                   SpriteMap{{"dot", dot}}, 1, "sheet");
  struct Case {
    const char* layout;
    bool icon;
  };
  const Case cases[] = {
      {R"({"icon-image": "dot"})", true},
      {R"({"icon-image": "dot", "icon-size": ["/", 1, 0]})", true},  // the style's default size
      {R"({"icon-image": "dot", "icon-size": 0})", false},
      {R"({"icon-image": "dot", "icon-rotate": ["/", 0, 0], "icon-offset": [["/", 1, 0], 0],
           "icon-rotation-alignment": "map"})", true},
  };
  for (const Case& c : cases) {
    Frame frame;
    // With an empty text the icon is the only part, so dropping it leaves no drawable at all and
    // has_value tells whether the icon survived.
    frame.add(symbolLayer(c.layout, R"({"icon-halo-width": ["/", 1, 0], "icon-opacity": ["/", 0, 0]})"), u"",
              {100, 100});
    // Preparation takes the icon's name from the instance. The pan and zoom test relies on this
    // field too, with no icon-image in its layout.
    frame.instances[0].icon = u"dot";
    CollisionIndex index(400, 300);
    const auto drawable = painter.prepare(frame.placed[0], index, sheet, {400, 300}, 10, 10);
    EXPECT_EQ(drawable.has_value(), c.icon) << c.layout;
    if (!drawable) continue;
    ASSERT_TRUE(drawable->icon);
    // The division 0 / 0 gives a NaN rotation, and map alignment brings the map's own angle into
    // the calculation, so the result is checked and not just the style value.
    EXPECT_TRUE(std::isfinite(drawable->icon->angle)) << c.layout;
    EXPECT_TRUE(drawable->icon->rect.isValid() && std::isfinite(drawable->icon->rect.left())) << c.layout;
  }
}

TEST_F(LabelPainterTest, TextIsDrawnWithItsHaloBelowIt) {
  Frame frame;
  addRedOnBlue(frame, u"سی‌وسه‌پل");
  const Ink ink = paintRedOnBlue(frame);
  ASSERT_EQ(ink.drawn, 1u);
  // A halo painted over the text would hide the red. Finding both colours shows that the text lies
  // on top while the halo still shows around it.
  EXPECT_GT(ink.red, 20);
  EXPECT_GT(ink.blue, 20);
  EXPECT_EQ(ink.outside, 0);
}

TEST(LabelDrawing, IconsTurnAboutTheirPositionAndMeshesDrawOneRectanglePerCell) {
  auto sheet = std::make_shared<const SpriteAtlas>(QImage(32, 32, QImage::Format_ARGB32_Premultiplied), SpriteMap{},
                                                   1, "sheet");
  const auto commandsOf = [](const DrawableIcon& icon) {
    PictureRecorder canvas;
    drawIcon(canvas, icon, 1);
    return canvas.finish()->commands();
  };
  const auto countOf = [](const std::vector<DrawCommand>& commands, std::size_t kind) {
    return std::count_if(commands.begin(), commands.end(), [&](const DrawCommand& c) { return c.index() == kind; });
  };
  // Takes the variant's index from a sample command, so the counting does not depend on the order
  // of the alternatives.
  const std::size_t image = DrawCommand(cmd::DrawImageRect{}).index();
  const std::size_t save = DrawCommand(cmd::Save{}).index();

  DrawableIcon icon;
  icon.sheet = sheet;
  icon.sprite.width = icon.sprite.height = 16;
  icon.rect = QRectF(10, 10, 16, 16);
  // The middle of the lower edge, not the centre (18, 18). The turned case below can thus tell
  // which of the two points the icon rotates about.
  icon.position = QPointF(18, 26);
  auto plain = commandsOf(icon);
  EXPECT_EQ(countOf(plain, image), 1);
  EXPECT_EQ(countOf(plain, save), 0) << "unturned: no save and restore";
  EXPECT_EQ(std::get<cmd::DrawImageRect>(plain[0]).target, icon.rect);

  icon.angle = 0.5;
  const auto turned = commandsOf(icon);
  ASSERT_GE(turned.size(), 4u);
  // The canvas moves to the pivot first and rotates second. In the opposite order the offset
  // itself would be rotated and the icon would land elsewhere.
  EXPECT_EQ(std::get<cmd::Translate>(turned[1]).dx, 18);
  EXPECT_EQ(std::get<cmd::Translate>(turned[1]).dy, 26);
  EXPECT_EQ(std::get<cmd::Rotate>(turned[2]).radians, 0.5);

  icon.angle = 0;
  // Four edges per axis make three columns and three rows. The outer cells are 2 pixels wide and
  // the middle one 12, both in the target and in the sprite.
  icon.mesh = IconMesh{{10, 12, 24, 26}, {10, 12, 24, 26}, {0, 2, 14, 16}, {0, 2, 14, 16}};
  EXPECT_EQ(countOf(commandsOf(icon), image), 9) << "3 x 3 cells";

  // SDF sprites: a halo pass only with a visible halo.
  icon.mesh.reset();
  icon.sprite.sdf = true;
  icon.color = Color{1, 0, 0, 1};
  icon.haloColor = Color{0, 0, 0, 0};
  icon.haloWidth = 2;
  // The halo has a width but is fully transparent, so its pass is left out and one image remains.
  EXPECT_EQ(countOf(commandsOf(icon), image), 1);
  icon.haloColor = Color{0, 0, 0, 1};
  const auto haloed = commandsOf(icon);
  ASSERT_EQ(countOf(haloed, image), 2);
  // Entry 4 is the constant added to red. It is 0 for the black halo and would be 255 for the red
  // icon, so it reveals which pass came first.
  EXPECT_EQ((*std::get<cmd::DrawImageRect>(haloed[0]).paint.colorFilter)[4], 0) << "the halo first";
  icon.haloWidth = 6;
  // At a width of 6 the halo's edge has moved down to 0. The alpha constant is then 255 × (0.5 - 0
  // × gain) = 127.5, whatever the gain.
  EXPECT_EQ((*std::get<cmd::DrawImageRect>(commandsOf(icon)[0]).paint.colorFilter)[19], 255 * 0.5) << "edge 0";
}

// A label's bounds and the layer margin, as layers reached before they knew
// labels' extents.
QRectF marginReach(const DrawableSymbol& d) {
  return d.bounds().adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin);
}

// Icon labels of 10 × 10 at the given corners.
std::vector<DrawableSymbol> iconLabels(const std::vector<QPointF>& corners) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  // Translucent on purpose: where labels overlap, the result depends on how they are blended. The
  // values are premultiplied, so no channel may exceed the alpha of 160.
  image.fill(qRgba(90, 0, 40, 160));
  auto sheet = std::make_shared<const SpriteAtlas>(image, SpriteMap{}, 1, "sheet");
  // Sized up front, so the addresses of the labels stay put while they are filled in.
  std::vector<DrawableSymbol> labels(corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    DrawableIcon& icon = labels[i].icon.emplace();
    icon.sheet = sheet;
    icon.sprite.width = icon.sprite.height = 10;
    icon.rect = QRectF(corners[i], QSizeF(10, 10));
    icon.position = icon.rect.center();
  }
  return labels;
}

TEST(LabelDrawing, FadingLabelsShareALayerWithTheLabelsTheirMarginsMeet) {
  struct Case {
    const char* name;
    std::vector<QPointF> corners;
    std::vector<std::vector<std::size_t>> layers;  // members by index, in drawing order
  };
  const double reach = 10 + 2 * kLayerMargin;  // corner to corner where margins touch
  // The distances are derived from the layer margin and follow it when it changes. A gap of half a
  // pixel still joins two layers, while a gap of 1.25 pixels keeps them apart.
  const std::vector<Case> cases = {
      {"apart", {{0, 0}, {200, 0}}, {{0}, {1}}},
      {"margins overlap", {{0, 0}, {reach - 5, 0}}, {{0, 1}}},
      {"layers less than a pixel apart", {{0, 0}, {reach + 0.5, 0.25}}, {{0, 1}}},
      {"layers a pixel and more apart", {{0, 0}, {reach + 1.25, 0.25}}, {{0}, {1}}},
      // The first meets neither of the others, only the bounds they make
      // together once the third joins the second.
      {"joined bounds meet a third", {{60, -20}, {0, 0}, {40, 40}}, {{0, 1, 2}}},
      {"order kept within a layer", {{300, 0}, {0, 0}, {320, 10}, {10, 5}}, {{0, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    const std::vector<DrawableSymbol> labels = iconLabels(c.corners);
    std::vector<const DrawableSymbol*> group;
    for (const DrawableSymbol& d : labels) group.push_back(&d);
    const std::vector<LayerCluster> clusters = layerClusters(group, marginReach);
    std::vector<std::vector<std::size_t>> layers;
    for (const LayerCluster& cluster : clusters) {
      auto& members = layers.emplace_back();
      QRectF bounds;
      for (const DrawableSymbol* d : cluster.members) {
        // Members point into the labels vector, so subtracting its start gives back the index used
        // in the table.
        members.push_back(static_cast<std::size_t>(d - labels.data()));
        bounds = bounds.united(d->bounds().adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin));
      }
      EXPECT_EQ(cluster.bounds, bounds) << c.name;
    }
    // Sorting makes the order of the clusters irrelevant. The order inside a cluster is left alone
    // and compared, because it decides which label is painted on top.
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, c.layers) << c.name;
  }
}

TEST(LabelDrawing, LayersByNeighbourhoodLookLikeOneLayerOverTheGroup) {
  // Two labels overlapping each other, one whose layer is just over a pixel
  // from theirs, one far away; at fractional positions.
  const std::vector<DrawableSymbol> labels = iconLabels({{20.3, 20.6}, {25.5, 24.2}, {84.8, 30.1}, {150.2, 70.7}});
  std::vector<const DrawableSymbol*> group;
  QRectF bounds;
  for (const DrawableSymbol& d : labels) {
    group.push_back(&d);
    bounds = bounds.united(d.bounds());
  }
  // Four labels in three clusters: without this check the comparison below could pass on a single
  // layer and prove nothing.
  ASSERT_EQ(layerClusters(group, marginReach).size(), 3u);
  Paint half;
  half.color = Color{0, 0, 0, 0.5};
  for (const double ratio : {1.0, 2.0}) {
    QImage whole(static_cast<int>(200 * ratio), static_cast<int>(120 * ratio), QImage::Format_ARGB32_Premultiplied);
    whole.fill(qRgba(0, 60, 0, 255));
    // Copied before anything is drawn, so both variants start from the same background.
    QImage split = whole;
    {
      RasterCanvas canvas(whole);
      canvas.scale(ratio, ratio);
      canvas.saveLayer(bounds.adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin), half);
      for (const DrawableSymbol* d : group) drawSymbol(canvas, *d, ratio);
      canvas.restore();
    }
    {
      RasterCanvas canvas(split);
      canvas.scale(ratio, ratio);
      for (const LayerCluster& cluster : layerClusters(group, marginReach)) {
        // Overlapping labels must share a layer. With one half-opaque layer each, the lower label
        // would shine through the upper one, which does not happen when the group is blended once.
        canvas.saveLayer(cluster.bounds, half);
        for (const DrawableSymbol* d : cluster.members) drawSymbol(canvas, *d, ratio);
        canvas.restore();
      }
    }
    // The images must match exactly, without a tolerance, both at one and at two device pixels per
    // unit.
    EXPECT_EQ(split, whole) << "ratio " << ratio;
  }
}

TEST(LabelDrawing, SdfPaintsFollowTheirColourEdgeAndGain) {
  DrawableIcon icon;
  icon.size = 1;
  icon.opacity = 0.5;
  const Paint sharp = sdfPaint(icon, Color{1, 0, 0, 1}, 0.75, 1, 0);
  ASSERT_TRUE(sharp.colorFilter);
  EXPECT_EQ((*sharp.colorFilter)[4], 255);
  EXPECT_EQ((*sharp.colorFilter)[18], 8);  // 1 × 1 × 8
  // The filter multiplies alpha by 8 and adds 255 × (0.5 - 6) = -1402.5. A texel exactly on the
  // edge has alpha 0.75 × 255 = 191.25, and 8 × 191.25 - 1402.5 = 127.5 is half coverage.
  EXPECT_DOUBLE_EQ((*sharp.colorFilter)[19], 255 * (0.5 - 0.75 * 8));
  // The icon's opacity travels in the paint's alpha and stays out of the filter, so it does not
  // shift the edge.
  EXPECT_EQ(sharp.color.a, 0.5);
  icon.size = 0.1;
  // The product 0.1 × 8 = 0.8 would make the edge very soft, so it is raised to 4. A blur lowers
  // that limit.
  EXPECT_EQ((*sdfPaint(icon, Color{0, 0, 0, 1}, 0.75, 1, 0).colorFilter)[18], 4) << "never below 4 without blur";
  EXPECT_EQ((*sdfPaint(icon, Color{0, 0, 0, 1}, 0.75, 1, 3).colorFilter)[18], 0.5) << "down to 0.5 with blur";
}

class LabelLayerReach : public testing::ParagraphTest {};

TEST_F(LabelLayerReach, LayersOverTheLabelsReachLookLikeLayersOverTheirMargins) {
  // Text images unturned and turned (halo with blur, a descender), glyph
  // sprites with halos turned and not, a turned stretched icon with its
  // text, curved paragraph pieces; at fractional positions.
  TextStyleValues style;
  style.textColor = 0xFF902010;
  style.haloColor = 0xC0FFFFFF;
  style.haloWidth = 24;
  style.haloBlur = 12;
  const auto paragraph = std::make_shared<const LaidOutText>(
      ParagraphText::shape(u"Karaj", style, false, testing::fixedStyle().family), u"k", std::nullopt);
  testing::GlyphRanges ranges;
  ranges.request("Test Sans", {0});
  // The request above loads the range first. Shaping needs its glyphs at hand, and the run would
  // otherwise be missing.
  const auto run = GlyphRun::shape(u"ABi", ranges.source(), style, u"Test Sans", true).run;
  ASSERT_TRUE(run);
  const auto textLabel = [](std::shared_ptr<const TextShape> text, QPointF at, double angle, double textScale) {
    DrawableSymbol d;
    d.position = at;
    d.angle = angle;
    d.textScale = textScale;
    // The box is centred on the position and uses the text's scaled size. The text is moved into
    // the label last, because its width and height are still needed here.
    d.textBox = QRectF(at.x() - text->width() * textScale / 2, at.y() - text->height() * textScale / 2,
                       text->width() * textScale, text->height() * textScale);
    d.text = std::move(text);
    return d;
  };
  std::vector<DrawableSymbol> labels = {
      textLabel(paragraph, {60.3, 40.7}, 0, 13.0 / 16), textLabel(paragraph, {150.6, 45.2}, 0.35, 1.2),
      textLabel(run, {60.4, 110.3}, 0, 0.9), textLabel(run, {150.2, 115.8}, -0.6, 1.1)};
  {
    QImage sheet(12, 12, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(qRgba(20, 90, 40, 200));
    DrawableSymbol d = textLabel(paragraph, {240.5, 60.1}, 0.2, 1);
    DrawableIcon& icon = d.icon.emplace();
    icon.sheet = std::make_shared<const SpriteAtlas>(sheet, SpriteMap{}, 1, "sheet");
    icon.sprite.width = icon.sprite.height = 12;
    icon.rect = QRectF(225.2, 40.4, 30, 40);
    icon.position = QPointF(240.5, 60.1);
    icon.angle = 0.2;
    // The target edges span the icon's rectangle, 225.2 to 255.2 and 40.4 to 80.4. The border
    // cells are 4 pixels wide and the middle cell takes up the rest.
    icon.mesh = IconMesh{{225.2, 229.2, 251.2, 255.2}, {40.4, 44.4, 76.4, 80.4}, {0, 2, 10, 12}, {0, 2, 10, 12}};
    labels.push_back(std::move(d));
  }
  GlyphTextCache pieces;
  const auto curvedText = ParagraphText::shape(u"Karaj", style, true, testing::fixedStyle().family);
  std::vector<ClusterPlacement> placements;
  for (const TextCluster& cluster : curvedText->clusters()) {
    // The placements hold pointers to the clusters of curvedText, which therefore has to stay
    // alive until the curved glyphs are made. The path drops by a quarter of the distance
    // travelled, so the pieces do not share a baseline.
    placements.push_back({0.15, &cluster, QPointF(200.3 + cluster.centerX, 120.6 + cluster.centerX / 4), cluster.width});
  }
  DrawableSymbol curved;
  curved.textScale = 1.1;
  curved.curvedGlyphs = curvedGlyphs(placements, {curvedText, curvedText.get(), u"c"}, &pieces);
  labels.push_back(std::move(curved));

  Paint half;
  half.color = Color{0, 0, 0, 0.5};
  for (const double ratio : {1.0, 2.0}) {
    GlyphAtlas atlas;
    TextRasterCache rasters;
    // A fresh copy for each ratio, because preparing the atlas glyphs writes sprite batches into
    // the labels and those belong to one ratio.
    std::vector<DrawableSymbol> frame = labels;
    prepareAtlasGlyphs(atlas, frame, ratio, true);
    // Indexes 2 and 3 are the glyph runs and 5 is the curved label. Without batches they would
    // take another drawing path, and the sprites' reach would go untested.
    ASSERT_TRUE(frame[2].spriteBatches && frame[3].spriteBatches && frame[5].spriteBatches);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const DrawableSymbol& d = frame[i];
      const QRectF margins = marginReach(d);
      const QRectF reach = layerReach(d, ratio, &rasters);
      // The reach must really be smaller than the margins; bounds that merely repeated them would
      // pass the image comparison without any gain.
      EXPECT_LT(reach.width() * reach.height(), margins.width() * margins.height()) << i << " at " << ratio;
      QImage background(static_cast<int>(300 * ratio), static_cast<int>(160 * ratio),
                        QImage::Format_ARGB32_Premultiplied);
      background.fill(qRgba(10, 60, 120, 255));
      QImage wide = background.copy(), tight = background.copy();
      for (auto& [image, bounds] : {std::pair<QImage*, QRectF>{&wide, margins}, {&tight, reach}}) {
        RasterCanvas canvas(*image);
        canvas.scale(ratio, ratio);
        canvas.saveLayer(bounds, half);
        drawSymbol(canvas, d, ratio, &rasters);
        canvas.restore();
      }
      // A layer clips what is drawn into it, so a reach that is too tight would cut off ink and
      // make the images differ.
      EXPECT_EQ(tight, wide) << "label " << i << " at ratio " << ratio;
      // Two untouched backgrounds would also be equal, so the label must have left a mark.
      EXPECT_NE(wide, background) << "label " << i << " drew nothing";
    }
  }
}

TEST_F(LabelPainterTest, TheSameGlyphSourceKeepsTheTextsAndPrewarmYields) {
  Frame frame;
  const auto layer = symbolLayer("{}");
  frame.add(layer, u"Tehran", {100, 100});
  frame.add(layer, u"Qom", {300, 100});
  auto symbols = std::make_shared<SymbolInstances>(frame.instances.begin(), frame.instances.end());
  // The yield callback asks to stop right away, yet one label is still prepared, so repeated calls
  // always get on. The return value is the index at which to continue, and the next call passes it
  // in.
  EXPECT_EQ(painter.prewarm(symbols, 0, [] { return true; }, 10), 1u);
  EXPECT_EQ(painter.textCacheSize(), 1u);
  EXPECT_EQ(painter.prewarm(symbols, 1, [] { return false; }, 10), 2u);
  EXPECT_EQ(painter.textCacheSize(), 2u);
  EXPECT_FALSE(painter.glyphsPending(symbols, 10)) << "no glyph source";
  // No source was set before either, so this changes nothing and the prepared texts stay.
  painter.setGlyphs(nullptr);
  EXPECT_EQ(painter.textCacheSize(), 2u);
  auto source = std::make_shared<GlyphSource>(GlyphSource::Load{}, GlyphSource::Logger{}, "x/{fontstack}/{range}");
  painter.setGlyphs(source);
  EXPECT_EQ(painter.textCacheSize(), 0u);
  // Texts shaped without the new source leave the cache immediately but are only retired. They are
  // let go when the next frame is painted.
  EXPECT_EQ(painter.retiredCount(), 2u) << "disposed at the next frame";
  paint(frame, 1000000, 1);
  EXPECT_EQ(painter.retiredCount(), 0u);
  Frame persian;
  persian.add(layer, u"تهران", {100, 100});
  EXPECT_FALSE(painter.glyphsPending(std::make_shared<SymbolInstances>(persian.instances.begin(),
                                                                      persian.instances.end()),
                                     10))
      << "nothing glyph-shapeable";
}

TEST_F(LabelPainterTest, LatinTextIsAParagraphWhileItsRangeLoadsThenAGlyphRunThatAlwaysShows) {
  testing::GlyphRanges ranges({0});
  // This shared pointer has no owner and merely refers to the source inside ranges, which has to
  // stay alive while the painter uses it.
  painter.setGlyphs(std::shared_ptr<const GlyphSource>(std::shared_ptr<void>(), &ranges.source()));
  Frame frame;
  addRedOnBlue(frame, u"TEHRAN");
  auto symbols = std::make_shared<SymbolInstances>(frame.instances.begin(), frame.instances.end());
  const auto pending = painter.glyphsPending(symbols, 10);
  ASSERT_TRUE(pending);
  // Prepares the label anew at each call, so it shows which text the painter would use at that
  // moment. The result is null if there is no drawable or its text is of another kind.
  const auto textOf = [&] {
    CollisionIndex index = CollisionIndex::permissive();
    const auto drawable = painter.prepare(frame.placed[0], index, nullptr, {200, 100}, 10, 10);
    return drawable ? std::dynamic_pointer_cast<const LaidOutText>(drawable->text) : nullptr;
  };
  const auto loading = textOf();
  ASSERT_TRUE(loading);
  EXPECT_TRUE(loading->paragraph());
  EXPECT_TRUE(loading->pendingRanges());
  ranges.settle(0);
  EXPECT_TRUE(pending->isReady());
  EXPECT_FALSE(painter.glyphsPending(symbols, 10));
  const auto shaped = textOf();
  ASSERT_TRUE(shaped);
  ASSERT_TRUE(shaped->glyphRun());
  EXPECT_EQ(painter.retiredCount(), 1u) << "the paragraph leaves at the next frame";

  // No glyph sprites this frame (nothing reserved in the atlas): the run is
  // drawn from its range images, not reported drawn while invisible.
  painter.setForeground(false);
  // The paint goes through placement and drawing together, so a label counted as drawn has to show
  // up as pixels as well.
  const Ink ink = paintRedOnBlue(frame);
  ASSERT_EQ(ink.drawn, 1u);
  EXPECT_GT(ink.red, 10);
  EXPECT_GT(ink.blue, 10);
  EXPECT_EQ(ink.outside, 0);
}

TEST_F(LabelPainterTest, TheWorkersPassDrawsWhatAPassOnThisThreadDraws) {
  // Crowded point labels with variable anchors, so that collisions, anchors
  // and dropped labels all come into play.
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l",
      "layout": {"text-field": "{name}", "text-size": 14,
                 "text-variable-anchor": ["top", "bottom", "left", "right"]}}])");
  const auto layer = std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
  const std::u16string names[] = {u"تهران", u"Karaj", u"اسلام‌شهر", u"Qom", u"ورامین", u"Rasht"};
  std::vector<SymbolInstance> list;
  // A fixed seed and the plain generator output give the same positions on each platform. The
  // standard's distributions may differ between libraries.
  std::mt19937 random(11);
  for (int i = 0; i < 40; ++i) {
    SymbolInstance& s = list.emplace_back();
    s.layer = layer;
    s.text = names[i % 6];
    s.anchor = QPointF(static_cast<double>(random() % 256), static_cast<double>(random() % 256));
    s.properties = valueFromJson(Json::object());
    s.geometryType = u"Point";
    s.featureIndex = i;
  }
  const SymbolList symbols = std::make_shared<const std::vector<SymbolInstance>>(std::move(list));
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(i + 1);
  TileLabelInput tile{false, std::make_shared<const std::vector<std::int32_t>>(ids), 0, false, symbols,
                      std::make_shared<const TileTransform>(QPointF(0, 0), 1, 0)};
  std::vector<PlacedSymbol> frame;
  // The records are derived from the tile that is also passed to paint, so the local pass and the
  // worker start from the same labels.
  appendPlacedSymbols(tile, frame);
  const auto paintWith = [&](LabelPainter& p, Micros now) {
    PictureRecorder canvas;
    return idsOf(p.paint(canvas, {tile}, now, 1, {256, 256}, 1, 10, nullptr, frame));
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // The worker's answers are seen only while events are processed, so the wait has to run the
      // event loop instead of sleeping. After 20 seconds it gives up, and the caller's assertion
      // fails.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  };

  LabelPainter here;
  here.setFontFamily(testing::fixedStyle().family);
  // An empty callback means no yielding: all texts are prepared before the frame.
  here.prewarm(symbols, 0, {}, 10);
  const auto placedHere = paintWith(here, 1000000);
  ASSERT_GE(placedHere.size(), 3u);
  ASSERT_LT(placedHere.size(), 40u) << "some labels collide";

  LabelPainter there;
  there.setFontFamily(testing::fixedStyle().family);
  there.worker = createLabelWorker(LabelPainter::workerPlacerFactory());
  there.worker->install(*theme, nullptr);
  there.prewarm(symbols, 0, {}, 10);
  // The worker needs its own copy of the symbols. The theme is installed first, then the list is
  // mirrored, and the test waits until the worker is usable.
  there.mirror(symbols);
  ASSERT_TRUE(waitFor([&] { return there.worker->usable(); }));
  // The first frame only sends the request. Nothing is placed on this thread in the meantime, so
  // the frame stays empty and the placement pending.
  EXPECT_TRUE(paintWith(there, 1000000).empty()) << "nothing placed before the worker answers";
  EXPECT_TRUE(there.placementPending());
  ASSERT_TRUE(waitFor([&] { return there.workerReplyWaiting(); }));
  // The version is unchanged; the frame shows labels because the waiting answer is adopted.
  const auto adopted = paintWith(there, 1016000);
  EXPECT_EQ(adopted, placedHere);
  EXPECT_EQ(there.placedIds(), here.placedIds());
  for (const std::int32_t id : placedHere) {
    ASSERT_TRUE(here.memory().lookup(id) && there.memory().lookup(id));
    // Equal ids could still hide different positions, so the remembered anchor is compared for
    // each label.
    EXPECT_EQ(there.memory().lookup(id)->anchor, here.memory().lookup(id)->anchor) << id;
  }
  there.worker->dispose();
}


TEST_F(LabelPainterTest, TheWorkerDecidesLikeThisThreadOverPanAndZoomFrames) {
  // Two overlapping tiles hold copies of the same crowded labels, some with
  // an icon and optional text or icon, so that copies, variable anchors and
  // dropped parts all come into play; the frames pan, then zoom in.
  Sprite dot;
  dot.width = dot.height = 10;
  QImage dotImage(10, 10, QImage::Format_ARGB32_Premultiplied);
  dotImage.fill(Qt::black);
  const auto sheet = std::make_shared<const SpriteAtlas>(dotImage, SpriteMap{{"dot", dot}}, 1, "sheet");
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l",
      "layout": {"text-field": "{name}", "text-size": 14,
                 "text-variable-anchor": ["top", "bottom", "left", "right"],
                 "text-optional": true, "icon-optional": true}}])");
  const auto layer = std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
  const std::u16string names[] = {u"تهران", u"Karaj", u"اسلام‌شهر", u"Qom", u"ورامین", u"Rasht", u"سی‌وسه‌پل"};
  std::vector<SymbolInstance> list;
  std::mt19937 random(23);
  for (int i = 0; i < 60; ++i) {
    SymbolInstance& s = list.emplace_back();
    s.layer = layer;
    s.text = names[i % 7];
    // Every third label gets an icon, 20 of the 60, so text and icon can be dropped separately.
    if (i % 3 == 0) s.icon = u"dot";
    s.anchor = QPointF(static_cast<double>(random() % 256), static_cast<double>(random() % 256));
    s.properties = valueFromJson(Json::object());
    s.geometryType = u"Point";
    s.featureIndex = i;
  }
  // The second tile's copies sit a pixel or two off the first's.
  std::vector<SymbolInstance> nudged = list;
  // The offset is small enough for both copies of a label to compete for the same spot, and the
  // shared id list marks them as one label.
  for (SymbolInstance& s : nudged) s.anchor += QPointF(1.5, -1);
  const SymbolList first = std::make_shared<const std::vector<SymbolInstance>>(std::move(list));
  const SymbolList second = std::make_shared<const std::vector<SymbolInstance>>(std::move(nudged));
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 60; ++i) ids.push_back(i + 1);
  const auto idList = std::make_shared<const std::vector<std::int32_t>>(ids);

  struct Step {
    QPointF origin;
    double scale, zoom;
  };
  // The zoom follows the scale: log2(1.25) ≈ 0.32 and log2(1.5) ≈ 0.58 on top of level 10. The
  // earlier steps pan only, so placements are carried over between frames.
  const Step steps[] = {{{0, 0}, 1, 10},     {{-20, 0}, 1, 10},       {{-40, -15}, 1, 10},
                        {{-60, -30}, 1, 10}, {{-100, -80}, 1.25, 10.32}, {{-160, -140}, 1.5, 10.58}};
  const auto tilesAt = [&](const Step& step) {
    return std::vector<TileLabelInput>{
        {false, idList, 0, false, first, std::make_shared<const TileTransform>(step.origin, step.scale, 0)},
        {false, idList, 60, false, second, std::make_shared<const TileTransform>(step.origin, step.scale, 0)}};
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
  };
  // What a frame drew: each label's id with the copy it came from.
  using Drawn = std::vector<std::pair<std::int32_t, const SymbolInstance*>>;
  const auto paintWith = [&](LabelPainter& p, const std::vector<TileLabelInput>& tiles, Micros now,
                             std::int64_t version, double zoom) {
    std::vector<PlacedSymbol> frame;
    for (const TileLabelInput& tile : tiles) appendPlacedSymbols(tile, frame);
    PictureRecorder canvas;
    Drawn drawn;
    for (const PlacedSymbol& s : p.paint(canvas, tiles, now, version, {300, 300}, 1, zoom, sheet, frame)) {
      drawn.emplace_back(s.id, s.instance);
    }
    return drawn;
  };

  // The winners drawn, by id: new winners also start fading in a frame
  // later, which changes the drawing's grouping by opacity.
  const auto winnersOf = [](Drawn drawn, const LabelPainter& p) {
    // Removes labels that are merely fading out, since those start a frame later with the worker.
    std::erase_if(drawn, [&](const auto& label) { return !p.placedIds().contains(label.first); });
    // Sorting by id takes the drawing order out of the comparison. The instance pointers are
    // comparable because both painters work on the same two lists.
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  };

  LabelPainter here;
  LabelPainter there;
  for (LabelPainter* p : {&here, &there}) {
    p->setFontFamily(testing::fixedStyle().family);
    p->prewarm(first, 0, {}, 10);
    p->prewarm(second, 0, {}, 10);
  }
  there.worker = createLabelWorker(LabelPainter::workerPlacerFactory());
  there.worker->install(*theme, sheet.get());
  there.mirror(first);
  there.mirror(second);
  ASSERT_TRUE(waitFor([&] { return there.worker->usable(); }));

  std::size_t textsDropped = 0, iconsDropped = 0, secondCopies = 0;
  std::set<std::u16string> anchors;
  Micros now = 1000000;
  std::int64_t version = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "frame at " << step.origin.x() << "," << step.origin.y() << " zoom "
                                    << step.zoom);
    const auto tiles = tilesAt(step);
    // A new version asks both painters for a new pass at the new position.
    ++version;
    // Both painters see the same two frames: this thread places in the
    // first, the worker's answer is adopted in the second. Labels that lost
    // their place start fading out a frame later with the worker, so the
    // second frames are compared on their winners.
    paintWith(here, tiles, now, version, step.zoom);
    paintWith(there, tiles, now, version, step.zoom);
    // The answer has to be there before the second frame, or that frame would still show the
    // previous step's labels.
    ASSERT_TRUE(waitFor([&] { return there.workerReplyWaiting(); }));
    const Drawn placedHere = winnersOf(paintWith(here, tiles, now + 1000, version, step.zoom), here);
    const Drawn adopted = winnersOf(paintWith(there, tiles, now + 1000, version, step.zoom), there);
    now += 500000;  // past the placement throttle and every fade

    EXPECT_EQ(adopted, placedHere) << "the same labels from the same copies";
    EXPECT_EQ(there.placedIds(), here.placedIds());
    ASSERT_GE(here.placedIds().size(), 3u);
    ASSERT_LT(here.placedIds().size(), 60u) << "some labels collide";
    for (const std::int32_t id : here.placedIds()) {
      const SittingPlacement* mine = here.memory().lookup(id);
      const SittingPlacement* theirs = there.memory().lookup(id);
      // Both painters must remember the label, not just draw it, because the next step starts from
      // these records.
      ASSERT_TRUE(mine && theirs) << id;
      EXPECT_EQ(theirs->anchor, mine->anchor) << id;
      EXPECT_EQ(theirs->textDropped, mine->textDropped) << id;
      EXPECT_EQ(theirs->iconDropped, mine->iconDropped) << id;
      if (mine->anchor) anchors.insert(*mine->anchor);
      textsDropped += mine->textDropped;
      iconsDropped += mine->iconDropped;
    }
    // An instance belongs to the second tile if its address lies within that tile's 60 elements.
    for (const auto& [id, instance] : placedHere) secondCopies += instance >= second->data() && instance < second->data() + 60;
  }
  there.worker->dispose();
  // The frames did exercise what is compared.
  EXPECT_GE(anchors.size(), 2u);
  // Agreement means little if nothing was dropped and one tile supplied all labels, so these
  // counts require such cases to have occurred.
  EXPECT_GT(textsDropped + iconsDropped, 0u);
  EXPECT_GT(secondCopies, 0u);
}

}  // namespace
}  // namespace tilevane::labels
