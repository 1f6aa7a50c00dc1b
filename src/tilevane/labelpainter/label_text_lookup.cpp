// The painter's text cache: one layout per text and evaluated style, shaped
// again once the glyph ranges a paragraph stood in for have settled.
#include <cmath>

#include <QGuiApplication>

#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/labelpainter/text_style_memo.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels {

namespace {

// The glyph ranges the text needs that are still loading; none when one has
// failed (the text stays a paragraph) or all are there.
std::optional<std::vector<GlyphSource::Range>> loadingRanges(const GlyphSource& glyphs, const std::u16string& text,
                                                             const std::string& stack) {
  std::vector<GlyphSource::Range> pending;
  int last = -1;
  for (const char16_t c : text) {
    if (c == u'\n' || c == u'\u200B') continue;
    const int start = c / 256 * 256;
    if (start == last) continue;
    last = start;
    if (glyphs.rangeOf(stack, start)) continue;
    if (!glyphs.isLoading(stack, start)) return std::nullopt;
    if (std::find(pending.begin(), pending.end(), GlyphSource::Range(stack, start)) == pending.end()) {
      pending.emplace_back(stack, start);
    }
  }
  if (pending.empty()) return std::nullopt;
  return pending;
}

}  // namespace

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
  // Paragraph layout needs the fonts of a GUI application; without one
  // (command-line tools, some tests) labels show their icons only.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  std::optional<std::vector<GlyphSource::Range>> pending;
  if (glyphs_ && symbol.glyphShapeable()) {
    // Glyph-shapeable text is drawn as a paragraph until its ranges arrive;
    // a failed range leaves it a paragraph for good.
    pending = loadingRanges(*glyphs_, symbol.text, QString::fromStdU16String(memo.fontStack).toStdString());
  }
  auto paragraph = ParagraphText::shape(symbol.text, memo.values, symbol.alongLine, family_);
  if (!paragraph) return nullptr;
  return std::make_shared<const LaidOutText>(std::move(paragraph), memo.styleKey, std::move(pending));
}

}  // namespace tilevane::labels
