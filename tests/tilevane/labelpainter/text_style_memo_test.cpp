/*
 * Evaluates a symbol layer's text properties into TextStyleValues and checks the rounding, the
 * defaults and the keys made from them. Halo values are stored relative to the text size, so one
 * layer gives different numbers at 16 and 32 pixels. makeTextStyleMemo adds the font stack and the
 * cache keys to the values, and lookupTextStyle keeps such a memo in a slot that the caller owns.
 * The lookup test depends on the order of its calls, since each one starts from the slot the last
 * one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tilevane/labelpainter/text_style_memo.h"

namespace tilevane::labels {
namespace {

// The halo is opaque white because a clear colour would remove it and hide the width and blur
// under test.
SymbolThemeLayer haloLayer(double width, double blur) {
  SymbolThemeLayer layer;
  layer.textHaloColor = ColorProp::constant(Color{1, 1, 1, 1});
  layer.textHaloWidth = DoubleProp::constant(width);
  layer.textHaloBlur = DoubleProp::constant(blur);
  return layer;
}

TEST(TextStyleMemo, HaloValuesAreEighthsOfAPixelAtTheLayoutSize) {
  const EvalContext context;
  SymbolThemeLayer layer = haloLayer(1, 2);
  const TextStyleValues at16 = evaluateTextStyle(layer, context, 16, u"center");
  // Stored in eighths of a pixel at 16 pixels per em: 1 × 8 × 16 / 16 = 8. The stroke covers both
  // sides of the outline, hence 2 pixels.
  EXPECT_EQ(at16.haloWidth, 8);
  EXPECT_DOUBLE_EQ(haloStrokeWidth(at16), 2);
  EXPECT_EQ(at16.haloBlur, 16);
  EXPECT_NEAR(haloSigma(at16), 1.13, 1e-9);
  EXPECT_EQ(at16.haloColor, 0xFFFFFFFFu);
  const TextStyleValues at32 = evaluateTextStyle(layer, context, 32, u"center");
  // At 32 pixels the same 1-pixel halo is half as wide relative to the text: 1 × 8 × 16 / 32 = 4.
  EXPECT_EQ(at32.haloWidth, 4);
  EXPECT_DOUBLE_EQ(haloStrokeWidth(at32), 1);
  // Widths beyond 8 pixels are 8.
  SymbolThemeLayer wide = haloLayer(50, 0);
  // The cap applies to the stored value: 8 pixels × 8 = 64, where 50 pixels would have given 400.
  EXPECT_EQ(evaluateTextStyle(wide, context, 16, u"center").haloWidth, 64);
  // A clear halo colour is no halo, whatever its width.
  SymbolThemeLayer clear = haloLayer(2, 1);
  clear.textHaloColor = ColorProp::constant(kTransparent);
  const TextStyleValues none = evaluateTextStyle(clear, context, 16, u"center");
  EXPECT_EQ(none.haloWidth, 0);
  EXPECT_EQ(none.haloBlur, 0);
  EXPECT_EQ(none.haloColor, 0u);
}

TEST(TextStyleMemo, OpacityIsKeptIn32Steps) {
  const EvalContext context;
  // 0.49 × 32 = 15.68 rounds to step 16, the same as 0.5. Step 16 of 32 is an alpha of 127.5,
  // stored as 128 in the top byte.
  for (const double opacity : {0.5, 0.49}) {
    SymbolThemeLayer layer = haloLayer(1, 0);
    layer.textOpacity = DoubleProp::constant(opacity);
    const TextStyleValues v = evaluateTextStyle(layer, context, 16, u"center");
    EXPECT_EQ(v.textColor >> 24, 128u) << opacity;  // 16 of 32 steps
    EXPECT_EQ(v.haloColor >> 24, 128u) << opacity;
  }
  SymbolThemeLayer gone = haloLayer(1, 0);
  gone.textOpacity = DoubleProp::constant(0);
  const TextStyleValues v = evaluateTextStyle(gone, context, 16, u"center");
  EXPECT_EQ(v.textColor >> 24, 0u);
  EXPECT_EQ(v.haloWidth, 0);  // the halo went with the opacity
}

TEST(TextStyleMemo, NonFiniteValuesTakeTheirDefaults) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  const EvalContext context;
  SymbolThemeLayer layer = haloLayer(nan, inf);
  layer.textOpacity = DoubleProp::constant(nan);
  layer.textLetterSpacing = DoubleProp::constant(inf);
  layer.textMaxWidth = DoubleProp::constant(-inf);
  layer.textLineHeight = DoubleProp::constant(nan);
  // The layout size is NaN as well, so the size the halo is scaled by must not spread NaN into the
  // values.
  const TextStyleValues v = evaluateTextStyle(layer, context, nan, u"left");
  EXPECT_EQ(v.textColor, 0xFF000000u);
  EXPECT_EQ(v.haloWidth, 0);
  EXPECT_EQ(v.letterSpacing, 0);
  EXPECT_EQ(v.maxWidth, 10);
  EXPECT_EQ(v.lineHeight, 1.2);
  EXPECT_EQ(v.justify, u"left");
  // The width is finite here, so the blur's own default is what gives 0, not a missing halo.
  SymbolThemeLayer blurred = haloLayer(1, nan);
  EXPECT_EQ(evaluateTextStyle(blurred, context, 16, u"center").haloBlur, 0);
}

TEST(TextStyleMemo, KeysShareLayoutsAcrossSizesButNotAcrossPlacements) {
  const EvalContext context;
  SymbolThemeLayer layer;
  layer.textFont = StringListProp::constant({u"Noto Sans Bold", u"Arial Unicode MS Regular"});
  const TextStyleMemo a = makeTextStyleMemo(evaluateTextStyle(layer, context, 14, u"center"), u"Main", false, 10);
  const TextStyleMemo b = makeTextStyleMemo(evaluateTextStyle(layer, context, 20, u"center"), u"Main", false, 12);
  const TextStyleMemo line = makeTextStyleMemo(evaluateTextStyle(layer, context, 14, u"center"), u"Main", true, 10);
  EXPECT_EQ(a.fontStack, u"Noto Sans Bold,Arial Unicode MS Regular");
  EXPECT_EQ(a.cacheKey, b.cacheKey);  // no halo: the size does not matter
  EXPECT_NE(a.cacheKey, line.cacheKey);
  // The placement is part of cacheKey but not of styleKey.
  EXPECT_EQ(a.styleKey, line.styleKey);
  // A "|" in the text cannot make two texts' keys meet.
  const TextStyleMemo bar = makeTextStyleMemo(a.values, u"a|b", false, 10);
  const TextStyleMemo plain = makeTextStyleMemo(a.values, u"a", false, 10);
  // Comparing just the first eight characters makes the keys differ near their start, not
  // somewhere in a later part.
  EXPECT_NE(bar.cacheKey.substr(0, 8), plain.cacheKey.substr(0, 8));
}

TEST(TextStyleMemo, LookupKeepsTheMemoWhileTheZoomAndJustificationStay) {
  SymbolThemeLayer layer;
  const EvalContext at10(10, emptyMap(), u"Point", ExprValue());
  const EvalContext at11(11, emptyMap(), u"Point", ExprValue());
  std::shared_ptr<TextStyleMemo> slot;
  const TextStyleMemo* first = &lookupTextStyle(slot, layer, at10, 16, u"center", u"Main", false);
  // Same zoom and justification: not evaluated again.
  layer.textColor = ColorProp::constant(Color{1, 0, 0, 1});
  // The layer is now red, yet the memo stays black: a changed layer goes unnoticed while zoom and
  // justification are the same.
  EXPECT_EQ(&lookupTextStyle(slot, layer, at10, 16, u"center", u"Main", false), first);
  EXPECT_EQ(first->values.textColor, 0xFF000000u);
  // Another zoom with equal values: the same memo, its zoom moved on.
  layer.textColor = ColorProp::constant(kBlack);
  EXPECT_EQ(&lookupTextStyle(slot, layer, at11, 16, u"center", u"Main", false), first);
  EXPECT_EQ(slot->zoom, 11);
  // Changed values or justification: a new memo.
  const std::shared_ptr<TextStyleMemo> before = slot;
  const TextStyleMemo& right = lookupTextStyle(slot, layer, at11, 16, u"right", u"Main", false);
  EXPECT_EQ(right.values.justify, u"right");
  EXPECT_NE(slot, before);
}

}  // namespace
}  // namespace tilevane::labels
