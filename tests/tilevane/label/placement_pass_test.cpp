// The placement pass with fixed text metrics (10 px a character, 16 px high
// at 16 px per em): where a text box lies, and which labels win their spot.
#include <gtest/gtest.h>

#include <deque>

#include "tilevane/label/placement_pass.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::themeOf;

// The layout string is pasted into the theme JSON as it stands, so it must be a complete object;
// "{}" gives a layer with the defaults.
std::shared_ptr<SymbolThemeLayer> passLayer(const std::string& layout) {
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l", "layout": )" +
                             layout + "}]");
  // The returned pointer shares ownership of the theme but points at the layer inside it, so the
  // layer stays valid once the local theme pointer is gone.
  return std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
}

// The size does not depend on text-size: "abcd" measures 40 by 16 in each case, and scaling it to
// the label's size is left to the pass.
QSizeF fixedMeasure(const SymbolInstance& symbol) { return {10.0 * static_cast<double>(symbol.text.size()), 16}; }

// Candidates and their frame records; the instances stay where they are.
struct Frame {
  // Growing a deque at its end leaves the earlier elements in place, so the instance pointers held
  // in placed stay valid; a vector could move them.
  std::deque<SymbolInstance> instances;
  std::vector<PlacedSymbol> placed;

  void add(std::shared_ptr<SymbolThemeLayer> layer, int layerIndex, std::u16string text, QPointF at,
           double sortKey = 0, bool ghostOnly = false) {
    SymbolInstance& s = instances.emplace_back();
    s.layer = std::move(layer);
    s.layerIndex = layerIndex;
    s.text = std::move(text);
    s.sortKey = sortKey;
    s.properties = valueFromJson(Json::object());
    s.geometryType = u"Point";
    PlacedSymbol p;
    p.instance = &s;
    // Ids count from 1 and order from 0, both following the calls to add, so an expected id below
    // is the position of its add call.
    p.id = static_cast<std::int32_t>(placed.size()) + 1;
    p.position = at;
    p.ghostOnly = ghostOnly;
    p.order = static_cast<int>(placed.size());
    placed.push_back(p);
  }
};

TEST(PlacementPass, TheTextBoxFollowsSizeAnchorOffsetAndPadding) {
  struct Case {
    const char* layout;
    CollisionBox box;
  };
  // In the third row 40 by 16 doubles to 80 by 32, the offset of one em moves the left edge from
  // 100 to 132, and centring on y = 100 gives 84 to 116.
  const Case cases[] = {
      {R"({"text-size": 16, "text-padding": 0})", {80, 92, 120, 108}},
      {R"({"text-size": 16})", {78, 90, 122, 110}},  // padding 2 by default
      {R"({"text-size": 32, "text-padding": 0, "text-anchor": "left", "text-offset": [1, 0]})", {132, 84, 212, 116}},
      {R"({"text-size": 16, "text-padding": 0, "text-anchor": "bottom-right"})", {60, 84, 100, 100}},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.add(passLayer(c.layout), 0, u"abcd", {100, 100});
    PlacementPass pass;
    const auto placed = pass.run(frame.placed, {400, 300}, 10, fixedMeasure);
    ASSERT_EQ(placed.size(), 1u) << c.layout;
    EXPECT_EQ(placed[0].box, c.box) << c.layout;
    EXPECT_EQ(placed[0].anchor, QPointF(100, 100));
  }
}

TEST(PlacementPass, TheTopmostLayerThenTheLowestSortKeyWinsASharedSpot) {
  const auto lower = passLayer("{}");
  const auto upper = passLayer("{}");
  const auto idsOf = [](const std::vector<PlacedBox>& boxes) {
    std::vector<std::int32_t> out;
    for (const auto& b : boxes) out.push_back(b.id);
    return out;
  };
  {
    // Shemiran is in the higher layer and comes first despite its key of 9. Karaj (key 1) then
    // takes 85 to 135 before padding, which shuts out Tehran (key 5) at 70 to 130. Rey has the
    // lowest key and would block Karaj if ghost records took part.
    Frame frame;
    frame.add(lower, 1, u"Tehran", {100, 100}, 5);
    frame.add(lower, 1, u"Karaj", {110, 104}, 1);
    frame.add(upper, 2, u"Shemiran", {300, 100}, 9);
    frame.add(lower, 1, u"Rey", {105, 100}, 0, true);  // a ghost record: never placed
    PlacementPass pass;
    EXPECT_EQ(idsOf(pass.run(frame.placed, {400, 300}, 10, fixedMeasure)), (std::vector<std::int32_t>{3, 2}));
  }
  {
    Frame frame;
    frame.add(lower, 1, u"Tehran", {100, 100}, 0);
    // The layer index is compared before the sort key, so key 9 in layer 2 beats key 0 in layer 1.
    frame.add(upper, 2, u"Shemiran", {100, 100}, 9);
    PlacementPass pass;
    EXPECT_EQ(idsOf(pass.run(frame.placed, {400, 300}, 10, fixedMeasure)), (std::vector<std::int32_t>{2}));
  }
  {
    Frame frame;
    const auto overlapping = passLayer(R"({"text-allow-overlap": true})");
    frame.add(overlapping, 1, u"Tehran", {100, 100});
    // With equal layers and keys, the result keeps the order in which the labels were added.
    frame.add(overlapping, 1, u"Karaj", {100, 100});
    PlacementPass pass;
    EXPECT_EQ(idsOf(pass.run(frame.placed, {400, 300}, 10, fixedMeasure)), (std::vector<std::int32_t>{1, 2}))
        << "allowed to overlap";
  }
}

}  // namespace
}  // namespace tilevane::labels
