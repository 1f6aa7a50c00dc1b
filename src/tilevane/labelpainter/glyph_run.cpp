/*
 * Shapes a label text into glyphs and packs them with what drawing them takes: the range images
 * that hold their bitmaps, the colours and the halo sizes. Shaping either stops early and reports
 * the ranges its lookup still has loading, or matches the glyph pointers to their ranges and
 * builds a run. Clusters and copies with another justification are worked out on first request and
 * kept in mutable members without a lock, so calls on one run must not overlap.
 */
#include "tilevane/labelpainter/glyph_run.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "tilevane/labelpainter/glyph_justification.h"
#include "tilevane/text/range_glyph_lookup.h"

namespace tilevane::labels {

struct GlyphRun::Ranges {
  std::vector<GlyphRangePtr> ranges;
  std::vector<std::uint16_t> ofGlyph;
};

GlyphRunShaping GlyphRun::shape(std::u16string_view text, const GlyphSource& source, const TextStyleValues& style,
                                std::u16string_view fontStack, bool alongLine) {
  std::string stack = QString::fromStdU16String(std::u16string(fontStack)).toStdString();
  RangeGlyphLookup lookup(source, stack);
  // A maxWidth that is not finite counts as 10, so neither NaN nor infinity reaches the shaper.
  const std::optional<double> maxWidth =
      alongLine ? std::nullopt : std::optional<double>(std::max(std::isfinite(style.maxWidth) ? style.maxWidth : 10, 2.0));
  std::optional<ShapedGlyphs> shaped =
      shapeGlyphs(text, lookup, maxWidth, justifyFactor(style.justify), style.letterSpacing, style.lineHeight);
  GlyphRunShaping out;
  if (!shaped) {
    // Shaping stops at the first glyph it cannot have, so a range is pending
    // only when no failed range came before it.
    for (int start : lookup.loading()) out.pending.emplace_back(stack, start);
    return out;
  }
  auto ranges = std::make_shared<Ranges>();
  ranges->ranges = lookup.ranges();
  ranges->ofGlyph.reserve(shaped->glyphs.size());
  for (const SdfGlyph* glyph : shaped->glyphs) {
    // Compared by address and not just by id, because the run's glyph pointers must stay backed by
    // the very range kept here.
    const auto holds = [&](const GlyphRangePtr& r) { return r->glyph(glyph->id) == glyph; };
    const auto it = std::find_if(ranges->ranges.begin(), ranges->ranges.end(), holds);
    // Without a match this is the number of ranges, which rangeImage answers with the empty image.
    ranges->ofGlyph.push_back(static_cast<std::uint16_t>(it - ranges->ranges.begin()));
  }
  const bool halo = style.haloWidth > 0;
  // The constructor is private, so std::make_shared cannot be used here.
  out.run = std::shared_ptr<const GlyphRun>(new GlyphRun(std::u16string(text), std::move(*shaped), std::move(ranges),
                                                         std::move(stack), style.textColor, halo ? style.haloColor : 0,
                                                         halo ? style.haloWidth : 0,
                                                         halo ? std::max(style.haloBlur, 0) : 0));
  return out;
}

GlyphRun::GlyphRun(std::u16string text, ShapedGlyphs glyphs, std::shared_ptr<const Ranges> ranges,
                   std::string fontStack, std::uint32_t textColor, std::uint32_t haloColor, int haloWidth,
                   int haloBlur)
    : text_(std::move(text)),
      glyphs_(std::move(glyphs)),
      ranges_(std::move(ranges)),
      fontStack_(std::move(fontStack)),
      textColor_(textColor),
      haloColor_(haloColor),
      haloWidth_(haloWidth),
      haloBlur_(haloBlur) {}

const QImage& GlyphRun::rangeImage(std::size_t glyph) const {
  // Static, so that the reference returned for an index out of range stays valid.
  static const QImage kNone;
  if (glyph >= ranges_->ofGlyph.size()) return kNone;
  const std::size_t at = ranges_->ofGlyph[glyph];
  return at < ranges_->ranges.size() ? ranges_->ranges[at]->image() : kNone;
}

std::u16string_view GlyphRun::justify() const {
  if (glyphs_.justify == 0) return u"left";
  if (glyphs_.justify == 1) return u"right";
  return u"center";
}

const std::vector<TextCluster>& GlyphRun::clusters() const {
  if (clusters_) return *clusters_;
  std::vector<TextCluster> out;
  out.reserve(glyphs_.glyphs.size());
  for (std::size_t i = 0; i < glyphs_.glyphs.size(); ++i) {
    const SdfGlyph& glyph = *glyphs_.glyphs[i];
    const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&glyph.id), 1);
    // A glyph at 12 with advance 9 gives a centre of (12 + 4.5) * 2/3 = 11 and a width of 6. The
    // index i leads back to the glyph when a curved label is drawn.
    out.push_back({character.toStdU16String(), (glyphs_.positions[2 * i] + glyph.advance / 2.0) * kGlyphToLayout,
                   glyph.advance * kGlyphToLayout, static_cast<int>(i)});
  }
  clusters_ = std::move(out);
  return *clusters_;
}

std::shared_ptr<const GlyphRun> GlyphRun::justified(std::u16string_view justify) const {
  const double factor = justifyFactor(justify);
  // shared_from_this needs a run already owned by a shared_ptr, which shape and this method both
  // see to.
  if (factor == glyphs_.justify || glyphs_.lineCount < 2) return shared_from_this();
  const auto it = variants_.find(factor);
  if (it != variants_.end()) return it->second;
  // The ranges are shared, but the clusters are not passed on: they hold the old positions and
  // must be worked out anew.
  auto variant = std::shared_ptr<const GlyphRun>(new GlyphRun(text_, justifiedGlyphs(glyphs_, factor), ranges_,
                                                              fontStack_, textColor_, haloColor_, haloWidth_, haloBlur_));
  variants_.emplace(factor, variant);
  return variant;
}

}  // namespace tilevane::labels
