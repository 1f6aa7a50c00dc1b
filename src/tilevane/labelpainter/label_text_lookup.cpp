// The painter's text cache: one layout per text and evaluated style, shaped
// again once the glyph ranges a paragraph stood in for have settled.
#include <cmath>

#include <QGuiApplication>

#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/labelpainter/text_style_memo.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels {


LaidOutTextPtr LabelPainter::layoutText(const SymbolInstance& symbol, const EvalContext& context, double textSize) {
  SymbolRules& rules = rules_.rulesFor(*symbol.layer, symbol.layerIndex, context.zoom());
  return lookupText(symbol, context, rules.baseJustify(context), textSize);
}

LaidOutTextPtr LabelPainter::lookupText(const SymbolInstance& symbol, const EvalContext& context,
                                        std::u16string_view justify, double textSize) {
  if (symbol.text.empty() || !symbol.layer || !(textSize >= 1) || !std::isfinite(textSize)) return nullptr;
  const TextStyleMemo& memo = lookupTextStyle(symbol.styleMemo, *symbol.layer, context, std::min(textSize, 96.0),
                                              justify, symbol.text, symbol.alongLine);
  TextCache& cache = textCache();
  if (std::optional<LaidOutTextPtr> hit = cache.get(memo.cacheKey)) {
    const auto& pending = (*hit)->pendingRanges();
    if (!pending || !glyphs_) return *hit;
    const bool stillLoading = std::any_of(pending->begin(), pending->end(), [&](const GlyphSource::Range& r) {
      return glyphs_->isLoading(r.first, r.second);
    });
    if (stillLoading) return *hit;
  }
  LaidOutTextPtr shaped = shape(symbol, memo);
  if (shaped) cache.put(memo.cacheKey, shaped);
  return shaped;
}

LaidOutTextPtr LabelPainter::shape(const SymbolInstance& symbol, const TextStyleMemo& memo) {
  std::optional<std::vector<GlyphSource::Range>> pending;
  if (glyphs_ && symbol.glyphShapeable()) {
    GlyphRunShaping shaped = GlyphRun::shape(symbol.text, *glyphs_, memo.values, memo.fontStack, symbol.alongLine);
    if (shaped.run) return std::make_shared<const LaidOutText>(std::move(shaped.run), memo.styleKey);
    // Drawn as a paragraph until the loading ranges settle; a failed range
    // leaves it a paragraph for good.
    if (!shaped.pending.empty()) pending = std::move(shaped.pending);
  }
  // Paragraph layout needs the fonts of a GUI application; without one
  // (command-line tools, some tests) such labels show their icons only.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  // The application's font (its fallbacks render every script).
  if (family_.isEmpty()) family_ = QGuiApplication::font().family();
  auto paragraph = ParagraphText::shape(symbol.text, memo.values, symbol.alongLine, family_);
  if (!paragraph) return nullptr;
  return std::make_shared<const LaidOutText>(std::move(paragraph), memo.styleKey, std::move(pending));
}

}  // namespace tilevane::labels
