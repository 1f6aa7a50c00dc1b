#pragma once
// The evaluated text style of one label candidate, and the keys under which
// its laid-out text is cached. Text is laid out at 16 pixels per em and
// scaled when drawn, so the text size enters only through the halo, whose
// width and blur are kept in 1/128 em; the opacity is kept in 1/32 steps.
// Nearby sizes and opacities therefore share one layout.
//
// A memo lives in its candidate and is confirmed, without evaluating
// anything, while the zoom and the justification stay the same.
//
//   lookupTextStyle(candidate.styleMemo, layer, context, size, u"center", text, alongLine);
//   cache.find(candidate.styleMemo->cacheKey);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tilevane/style/eval_context.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

// The values a memo is made of.
struct TextStyleValues {
  std::uint32_t textColor = 0xFF000000;  // ARGB, the opacity applied
  std::uint32_t haloColor = 0;           // ARGB; 0 without a halo
  int haloWidth = 0;                     // 1/128 em; 0: no halo
  int haloBlur = 0;                      // 1/128 em
  std::vector<std::u16string> fonts;
  double letterSpacing = 0;  // ems
  double maxWidth = 10;      // ems
  double lineHeight = 1.2;   // factor of the size
  std::u16string justify = u"center";
  friend bool operator==(const TextStyleValues&, const TextStyleValues&) = default;
};

struct TextStyleMemo {
  TextStyleValues values;
  std::u16string fontStack;  // the fonts joined with ","
  std::u16string styleKey;   // colours, halo, fonts, spacing, line height
  std::u16string cacheKey;   // text, styleKey, max width, justification, along a line
  double zoom = 0;           // the zoom it was made or last confirmed at

  bool matches(const TextStyleValues& other) const { return values == other; }
};

// Straight colour to 32-bit ARGB, channels rounded.
std::uint32_t argbOf(const Color& color);

// The layer's text style for one candidate at `textSize` (1..96 pixels).
// Values that are not finite take their defaults: opacity 1, halo width and
// blur 0, letter spacing 0, max width 10, line height 1.2.
TextStyleValues evaluateTextStyle(SymbolThemeLayer& layer, const EvalContext& context, double textSize,
                                  std::u16string_view justify);

TextStyleMemo makeTextStyleMemo(TextStyleValues values, std::u16string_view text, bool alongLine, double zoom);

// The candidate's memo for this context: kept as it is when made at this
// zoom with this justification, else re-evaluated and kept (its zoom moved
// on) when the values match, else replaced.
const TextStyleMemo& lookupTextStyle(std::shared_ptr<TextStyleMemo>& slot, SymbolThemeLayer& layer,
                                     const EvalContext& context, double textSize, std::u16string_view justify,
                                     std::u16string_view text, bool alongLine);

// Letter spacing in layout pixels, halo stroke width in layout pixels
// (reaching haloWidth / 8 beyond the glyphs) and the halo's blur sigma.
inline double letterSpacingPixels(const TextStyleValues& v) { return v.letterSpacing * 16; }
inline double haloStrokeWidth(const TextStyleValues& v) { return v.haloWidth / 4.0; }
inline double haloSigma(const TextStyleValues& v) { return v.haloBlur / 8.0 * 0.565; }

}  // namespace tilevane::labels
