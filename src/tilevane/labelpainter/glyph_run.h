#pragma once
// A label text on the glyph path: shaped from the style's signed-distance-
// field glyph ranges, kept with the ranges its glyphs point into, and
// measured in the 16-pixel layout unit (glyph metrics are at a 24-pixel em,
// so every length enters with the factor 2/3). Shared by every candidate
// with the same cache key; copies with other justifications are made on
// first need and kept with the run.
//
// Shaping answers one of three ways: a run; the ranges still loading (the
// text takes the paragraph path until they settle, then is shaped again); or
// nothing, when a range failed or a glyph is missing (the paragraph path for
// good).
//
//   GlyphRunShaping shaped = GlyphRun::shape(text, *source, memo.values, memo.fontStack, alongLine);
//   if (shaped.run) use(shaped.run); else paragraph(shaped.pending);
//
// UI thread only: the atlas cell cache is written while a frame is drawn.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "tilevane/label/drawable_label.h"
#include "tilevane/label/glyph_atlas.h"
#include "tilevane/labelpainter/text_style_memo.h"
#include "tilevane/text/glyph_shaper.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels {

class GlyphRun;

struct GlyphRunShaping {
  // The run, when every glyph was at hand.
  std::shared_ptr<const GlyphRun> run;
  // Without a run: the (font stack, range start) pairs still loading; empty
  // when the text cannot take the glyph path.
  std::vector<GlyphSource::Range> pending;
};

// The glyph path's layout unit per glyph pixel: 16-pixel em over 24.
inline constexpr double kGlyphToLayout = 2.0 / 3.0;

class GlyphRun final : public TextShape, public std::enable_shared_from_this<GlyphRun> {
 public:
  // The atlas cells of the run's glyphs at one size bucket, valid for one
  // atlas generation: fill at 2i, halo at 2i + 1 (none without halo).
  struct CellCache {
    int sizeBucket = -1;
    std::int64_t generation = -1;
    std::optional<std::vector<std::optional<GlyphAtlasCell>>> cells;
  };

  // `fontStack` as the memo joins it ("Open Sans Regular,Arial Unicode MS
  // Regular"). Along a line nothing but line feeds breaks; at a point lines
  // break near max(maxWidth, 2) ems.
  static GlyphRunShaping shape(std::u16string_view text, const GlyphSource& source, const TextStyleValues& style,
                               std::u16string_view fontStack, bool alongLine);

  // The candidate's text as given.
  const std::u16string& text() const { return text_; }
  const ShapedGlyphs& glyphs() const { return glyphs_; }
  // The range image that holds glyph i's bitmap.
  const QImage& rangeImage(std::size_t glyph) const;
  const std::string& fontStack() const { return fontStack_; }
  std::uint32_t textColor() const { return textColor_; }
  std::uint32_t haloColor() const { return haloColor_; }
  // 1/128 of the text size each; 0 without halo.
  int haloWidth() const { return haloWidth_; }
  int haloBlur() const { return haloBlur_; }
  std::u16string_view justify() const;

  double width() const override { return glyphs_.width * kGlyphToLayout; }
  double height() const override { return glyphs_.height * kGlyphToLayout; }
  int lineCount() const override { return glyphs_.lineCount; }
  // One cluster a shaped glyph, at the glyph's centre.
  const std::vector<TextCluster>& clusters() const override;
  const GlyphRun* glyphRun() const override { return this; }

  // The run with its lines aligned by `justify` ("left", "right", else
  // centre): itself when it has that justification or a single line.
  std::shared_ptr<const GlyphRun> justified(std::u16string_view justify) const;

  // Written by glyph sprites while a frame is prepared.
  CellCache& cellCache() const { return cellCache_; }

 private:
  struct Ranges;
  GlyphRun(std::u16string text, ShapedGlyphs glyphs, std::shared_ptr<const Ranges> ranges, std::string fontStack,
           std::uint32_t textColor, std::uint32_t haloColor, int haloWidth, int haloBlur);

  std::u16string text_;
  ShapedGlyphs glyphs_;
  // The ranges the glyphs point into and, per glyph, which one.
  std::shared_ptr<const Ranges> ranges_;
  std::string fontStack_;
  std::uint32_t textColor_ = 0;
  std::uint32_t haloColor_ = 0;
  int haloWidth_ = 0;
  int haloBlur_ = 0;
  mutable std::optional<std::vector<TextCluster>> clusters_;
  mutable std::map<double, std::shared_ptr<const GlyphRun>> variants_;
  mutable CellCache cellCache_;
};

}  // namespace tilevane::labels
