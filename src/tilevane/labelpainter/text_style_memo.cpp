/*
 * Evaluates a symbol layer's text properties into plain values and builds from them the keys under
 * which laid-out texts are shared. Sizes and opacity are rounded to coarse steps first, so that
 * nearly equal styles end in the same key. lookupTextStyle() keeps the result in the caller's slot
 * and evaluates again when the zoom or the justification changes.
 */
#include "tilevane/labelpainter/label_numbers.h"
#include "tilevane/labelpainter/text_style_memo.h"

#include <algorithm>
#include <cmath>

#include <QString>

namespace tilevane::labels {

namespace {

// Seventeen significant digits keep different doubles different in the keys.
std::u16string numberText(double value) { return QString::number(value, 'g', 17).toStdU16String(); }

std::u16string numberText(std::uint32_t value) { return QString::number(value).toStdU16String(); }

int unitChannel(double channel) { return static_cast<int>(std::lround(std::clamp(finiteOr(channel, 0), 0.0, 1.0) * 255)); }

}  // namespace

std::uint32_t argbOf(const Color& color) {
  return static_cast<std::uint32_t>(unitChannel(color.a)) << 24 | static_cast<std::uint32_t>(unitChannel(color.r)) << 16 |
         static_cast<std::uint32_t>(unitChannel(color.g)) << 8 | static_cast<std::uint32_t>(unitChannel(color.b));
}

TextStyleValues evaluateTextStyle(SymbolThemeLayer& layer, const EvalContext& context, double textSize,
                                  std::u16string_view justify) {
  TextStyleValues v;
  // Halo width and blur are divided by the size, so an unusable one is replaced by 16.
  const double size = std::isfinite(textSize) && textSize > 0 ? textSize : 16;
  const double opacity = std::clamp(finiteOr(layer.textOpacity.eval(context), 1), 0.0, 1.0);
  // Opacity moves in steps of 1/32, so a fade passes through few distinct styles: 0.49 and 0.5
  // both give 16.
  const long steps = std::lround(opacity * 32);
  Color text = layer.textColor.eval(context);
  Color halo = layer.textHaloColor.eval(context);
  if (steps < 32) {
    text.a *= steps / 32.0;
    halo.a *= steps / 32.0;
  }
  const std::uint32_t haloArgb = argbOf(halo);
  // A fully transparent halo leaves its width, blur and colour at their defaults, so such styles
  // share a key whatever width they ask for.
  if ((haloArgb >> 24) > 0) {
    const double width = std::clamp(finiteOr(layer.textHaloWidth.eval(context), 0), 0.0, 8.0);
    // Stored in 1/128 of the text size: a 1 pixel halo on 16 pixel text gives 8.
    v.haloWidth = static_cast<int>(std::lround(width / size * 128));
  }
  if (v.haloWidth != 0) {
    const double blur = std::clamp(finiteOr(layer.textHaloBlur.eval(context), 0), 0.0, 8.0);
    v.haloBlur = static_cast<int>(std::lround(blur / size * 128));
    v.haloColor = haloArgb;
  }
  v.textColor = argbOf(text);
  v.fonts = layer.textFont.eval(context);
  v.letterSpacing = finiteOr(layer.textLetterSpacing.eval(context), 0);
  v.maxWidth = finiteOr(layer.textMaxWidth.eval(context), 10);
  v.lineHeight = finiteOr(layer.textLineHeight.eval(context), 1.2);
  v.justify = std::u16string(justify);
  return v;
}

TextStyleMemo makeTextStyleMemo(TextStyleValues values, std::u16string_view text, bool alongLine, double zoom) {
  TextStyleMemo memo;
  for (const std::u16string& font : values.fonts) {
    if (!memo.fontStack.empty()) memo.fontStack.push_back(u',');
    memo.fontStack += font;
  }
  const std::u16string bar = u"|";
  memo.styleKey = numberText(values.textColor) + bar + numberText(values.haloColor) + bar +
                  numberText(static_cast<double>(values.haloWidth)) + bar +
                  numberText(static_cast<double>(values.haloBlur)) + bar + memo.fontStack + bar +
                  numberText(values.letterSpacing) + bar + numberText(values.lineHeight);
  // The text first and its length with it, so that a text holding "|"
  // cannot pass for another text with other values.
  memo.cacheKey = numberText(static_cast<double>(text.size())) + bar + std::u16string(text) + bar + memo.styleKey +
                  bar + numberText(values.maxWidth) + bar + values.justify + bar + (alongLine ? u"1" : u"0");
  // Moved only now, because both keys are built from these values.
  memo.values = std::move(values);
  memo.zoom = zoom;
  return memo;
}

const TextStyleMemo& lookupTextStyle(std::shared_ptr<TextStyleMemo>& slot, SymbolThemeLayer& layer,
                                     const EvalContext& context, double textSize, std::u16string_view justify,
                                     std::u16string_view text, bool alongLine) {
  // Layer, text, size and alongLine are not compared here, so a slot must serve one label whose
  // size follows from the zoom.
  if (slot && slot->zoom == context.zoom() && slot->values.justify == justify) return *slot;
  TextStyleValues values = evaluateTextStyle(layer, context, textSize, justify);
  if (slot && slot->matches(values)) {
    // Same values at a new zoom: noting the zoom keeps the keys and lets the next call return
    // early.
    slot->zoom = context.zoom();
    return *slot;
  }
  // The returned reference is good until the slot is next replaced.
  slot = std::make_shared<TextStyleMemo>(makeTextStyleMemo(std::move(values), text, alongLine, context.zoom()));
  return *slot;
}

}  // namespace tilevane::labels
