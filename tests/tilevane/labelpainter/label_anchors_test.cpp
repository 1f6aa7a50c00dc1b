/*
 * Checks how a label's box is laid around its anchor point, how anchor names become candidate
 * offsets, and how automatic justification is chosen. Offsets are in ems: a candidate is
 * multiplied by the text size, added to the point, and passed to anchoredRect under the same
 * anchor name. VariableAnchors builds its candidates from a layer's properties and keeps them, so
 * its test changes one layer in steps whose order matters.
 */
#include <gtest/gtest.h>

#include "tilevane/labelpainter/label_anchors.h"

namespace tilevane::labels {
namespace {

TEST(LabelAnchors, AnchoredRectanglesPutThePointOnTheNamedSide) {
  const QPointF p(100, 50);
  EXPECT_EQ(anchoredRect(u"center", p, 40, 10), QRectF(80, 45, 40, 10));
  EXPECT_EQ(anchoredRect(u"bottom", p, 40, 10), QRectF(80, 40, 40, 10));
  EXPECT_EQ(anchoredRect(u"top-left", p, 40, 10), QRectF(100, 50, 40, 10));
  // The point ends up on the right edge: 60 + 40 = 100, with the box centred vertically at 50 - 10
  // / 2 = 45.
  EXPECT_EQ(anchoredRect(u"right", p, 40, 10), QRectF(60, 45, 40, 10));
  EXPECT_EQ(anchoredRect(u"bottom-right", p, 40, 10), QRectF(60, 40, 40, 10));
  // An unknown name falls back to the centred box.
  EXPECT_EQ(anchoredRect(u"nonsense", p, 40, 10), QRectF(80, 45, 40, 10));
}

TEST(LabelAnchors, RadialAndOffsetCandidates) {
  const std::vector<std::u16string> topBottom = {u"top", u"bottom"};
  // Radius 1 em at text size 20: the top edge 20 px below, the bottom 20 px above.
  const AnchorCandidates radial = offsetsFor(topBottom, 1, 0, 0);
  EXPECT_EQ(radial[0], (AnchorOffset{u"top", 0, 1}));
  EXPECT_EQ(radial[1], (AnchorOffset{u"bottom", 0, -1}));
  EXPECT_EQ(anchoredRect(u"top", QPointF(0, 0) + QPointF(radial[0].x, radial[0].y) * 20, 10, 10).top(), 20);
  EXPECT_EQ(anchoredRect(u"bottom", QPointF(0, 0) + QPointF(radial[1].x, radial[1].y) * 20, 10, 10).bottom(), -20);
  // "left" with text-offset [-2, 1]: absolute values, y only for top and bottom.
  EXPECT_EQ(offsetsFor({u"left"}, 0, 2, 1)[0], (AnchorOffset{u"left", 2, 0}));
  // Right anchors negate x and bottom anchors negate y, which moves the box away from the point.
  EXPECT_EQ(offsetsFor({u"bottom-right"}, 0, 2, 1)[0], (AnchorOffset{u"bottom-right", -2, -1}));
  // A negative radius gives zero offsets.
  for (const AnchorOffset& o : offsetsFor({u"top", u"left", u"bottom-right", u"center"}, -3, 0, 0)) {
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 0);
  }
  // The radius is split over both axes, 2 / √2 ≈ 1.41421356, so the diagonal distance stays 2.
  const QPointF diagonal = radialShift(u"top-left", 2);
  EXPECT_NEAR(diagonal.x(), 1.41421356, 1e-8);
  EXPECT_EQ(diagonal.x(), diagonal.y());
}

TEST(LabelAnchors, AutoJustificationFollowsTheAnchorsSide) {
  EXPECT_EQ(justifyFor(u"auto", u"top"), u"center");
  EXPECT_EQ(justifyFor(u"auto", u"center"), u"center");
  EXPECT_EQ(justifyFor(u"auto", u"bottom-left"), u"left");
  EXPECT_EQ(justifyFor(u"auto", u"right"), u"right");
  EXPECT_EQ(justifyFor(u"left", u"right"), u"left");
  EXPECT_EQ(justifyFor(u"start", u"left"), u"center");
}

TEST(LabelAnchors, VariableAnchorsFromTheLayer) {
  SymbolThemeLayer layer;
  VariableAnchors anchors;
  const EvalContext context;
  EXPECT_EQ(anchors.of(layer, context), nullptr);

  layer.textVariableAnchor = StringListProp::constant({u"top", u"bottom"});
  layer.textRadialOffset = DoubleProp::constant(std::nan(""));  // counts as 0
  // The -2 leaves no trace below, because top and bottom use y alone.
  layer.textOffset = NumListProp::constant({-2, 1});
  const auto candidates = anchors.of(layer, context);
  ASSERT_NE(candidates, nullptr);
  EXPECT_EQ(*candidates, (AnchorCandidates{{u"top", 0, 1}, {u"bottom", 0, -1}}));
  EXPECT_EQ(anchors.of(layer, context), candidates);  // built once

  // Explicit offsets win as they are; an empty list means no variable anchors.
  layer.textVariableAnchorOffset = AnchorOffsetsProp::constant({{u"top", 0, 1}, {u"left", 1, 0}});
  // The list kept from the earlier properties must not come back once this property is set.
  EXPECT_EQ(*anchors.of(layer, context), (AnchorCandidates{{u"top", 0, 1}, {u"left", 1, 0}}));
  layer.textVariableAnchorOffset = AnchorOffsetsProp::constant({});
  EXPECT_EQ(anchors.of(layer, context), nullptr);
}

}  // namespace
}  // namespace tilevane::labels
