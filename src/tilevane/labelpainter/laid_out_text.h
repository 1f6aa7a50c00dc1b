#pragma once
// One label text laid out at 16 pixels per em, shared by every candidate with
// the same cache key, and drawn scaled to the label's text size: a paragraph
// (its glyphs as one outline, the halo as that outline stroked) or a glyph
// run shaped from the style's glyph ranges. A paragraph made while glyph
// ranges were still loading lists them, so the text cache shapes it again
// once they settled.
//
// UI thread only.
//
//   text->paintHalo(canvas, topLeft);
//   text->paintFill(canvas, topLeft);
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPointF>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/label/drawable_label.h"
#include "tilevane/labelpainter/glyph_run.h"
#include "tilevane/labelpainter/paragraph_text.h"
#include "tilevane/render/canvas/canvas.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels {

class LaidOutText final : public TextShape, public std::enable_shared_from_this<LaidOutText> {
 public:
  using Range = GlyphSource::Range;
  // Larger texts are drawn from their shapes each frame.
  static constexpr double kMaxRasterSide = 2048;

  LaidOutText(std::shared_ptr<const ParagraphText> paragraph, std::u16string styleKey,
              std::optional<std::vector<Range>> pendingRanges);
  LaidOutText(std::shared_ptr<const GlyphRun> run, std::u16string styleKey);

  double width() const override { return width_; }
  double height() const override { return height_; }
  int lineCount() const override;

  // Exactly one of the two is set.
  const ParagraphText* paragraph() const { return paragraph_.get(); }
  const GlyphRun* glyphRun() const override { return run_.get(); }
  const std::u16string& styleKey() const { return styleKey_; }
  std::u16string_view justify() const;
  // Glyph ranges that were loading when this paragraph stood in for a glyph
  // run; none when it is final.
  const std::optional<std::vector<Range>>& pendingRanges() const { return pendingRanges_; }
  bool hasHalo() const;

  // The text with its lines aligned by `justify`: itself when it has that
  // justification or one line; other forms are made once and kept.
  std::shared_ptr<const LaidOutText> justified(std::u16string_view justify) const;
  // Drawable units in logical order, computed once.
  const std::vector<TextCluster>& clusters() const override;

  // Paragraphs only: draw with the layout's top-left corner at `offset`
  // (layout pixels in the canvas's current frame), the halo first, then the
  // glyphs.
  void paintHalo(Canvas& canvas, QPointF offset) const;
  void paintFill(Canvas& canvas, QPointF offset) const;
  // Halo, then fill, with the layout's centre at the origin of a canvas in
  // layout pixels, for `deviceScale` device pixels per layout pixel (which
  // sets how sharp a glyph run's distance fields are cut).
  void paintCentred(Canvas& canvas, double deviceScale) const;

  // The text drawn at `deviceScale` into an image that reaches `margin`
  // layout pixels beyond the layout box on every side, for frames to copy
  // (TextRasterCache keeps them). Null when the image would be too large.
  struct Raster {
    QImage image;
    double margin = 0;
    double deviceScale = 0;
  };
  std::shared_ptr<const Raster> raster(double deviceScale) const;
  // Unique for the life of the process: names the text in caches.
  std::uint64_t serial() const { return serial_; }

 private:
  std::shared_ptr<const ParagraphText> paragraph_;
  std::shared_ptr<const GlyphRun> run_;
  std::u16string styleKey_;
  std::optional<std::vector<Range>> pendingRanges_;
  double width_ = 0;
  double height_ = 0;
  mutable std::vector<std::shared_ptr<const LaidOutText>> variants_;
  std::uint64_t serial_;
};

using LaidOutTextPtr = std::shared_ptr<const LaidOutText>;
using TextShapePtr = std::shared_ptr<const TextShape>;

// The images of the texts drawn lately, by text and device scale, within a
// byte budget (least recently drawn go first).
class TextRasterCache {
 public:
  static constexpr std::int64_t kDefaultBytes = 24 << 20;
  explicit TextRasterCache(std::int64_t maxBytes = kDefaultBytes);
  std::shared_ptr<const LaidOutText::Raster> get(const LaidOutText& text, double deviceScale);
  void clear() { cache_.clear(); }
  std::size_t size() const { return cache_.size(); }
  std::int64_t bytes() const { return static_cast<std::int64_t>(cache_.totalCost()); }

 private:
  struct Key {
    std::uint64_t text;
    double deviceScale;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()(k.text) * 31 + std::hash<double>()(k.deviceScale);
    }
  };
  LruCache<Key, std::shared_ptr<const LaidOutText::Raster>, KeyHash> cache_;
};

// Straight 32-bit ARGB as a canvas colour.
Color colorOfArgb(std::uint32_t argb);

// The paint that turns a glyph's distance field (a range image or atlas cell)
// into `color` with its edge at `cutOff`, the ramp about 1.7 device pixels
// wide at `scale` device pixels per glyph pixel (wider with `blur`).
Paint glyphCoveragePaint(const Color& color, double cutOff, double scale, double blur);

}  // namespace tilevane::labels
