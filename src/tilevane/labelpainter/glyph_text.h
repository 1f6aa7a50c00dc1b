#pragma once
// One grapheme cluster of paragraph text laid out on its own, so a curved
// label can draw it turned to the line's direction at its place: the fill
// and, when the text has a halo, the halo, both as outlines at 16 pixels per
// em. Pieces are shared across labels and frames through a cache keyed by
// the text's style key and the cluster: "Main" and "Maine" in one style
// share the pieces of M, a, i and n.
//
// UI thread only (QTextLayout).
//
//   GlyphTextCache pieces;
//   auto piece = pieces.piece(cluster, paragraph, memo.styleKey);
//   piece->paintHalo(canvas, {0, 0});
//   piece->paintFill(canvas, {0, 0});
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/label/drawable_label.h"
#include "tilevane/label/glyph_atlas.h"
#include "tilevane/labelpainter/paragraph_text.h"
#include "tilevane/render/canvas/canvas.h"

namespace tilevane::labels {

// The atlas cell of a piece's fill or halo at a size bucket.
AtlasKey pieceAtlasKey(const std::u16string& key, bool halo, int sizeBucket);

class GlyphText {
 public:
  // `cluster` set alone in the paragraph's style, with its halo.
  GlyphText(std::u16string key, std::u16string_view cluster, const ParagraphText& text);

  const std::u16string& key() const { return key_; }
  // The laid-out width and height, 16-pixel layout units.
  QSizeF size() const { return size_; }
  bool hasHalo() const { return !haloOutline_.isEmpty(); }
  // The margin kept around the piece when it is rasterised: half the halo's
  // stroke, its blur (three sigmas) and 2 pixels for antialiasing.
  double pad() const { return pad_; }

  // The piece's top-left at `offset`.
  void paintFill(Canvas& canvas, QPointF offset) const;
  void paintHalo(Canvas& canvas, QPointF offset) const;

  // The fill's or the halo's atlas key at `sizeBucket`, kept for the last
  // bucket asked of each.
  const AtlasKey& atlasKey(bool halo, int sizeBucket) const;

 private:
  std::u16string key_;
  QPainterPath outline_;
  QPainterPath haloOutline_;
  Color fillColor_;
  Color haloColor_;
  double haloSigma_ = 0;
  QSizeF size_;
  double pad_ = 0;
  mutable std::optional<AtlasKey> fillKey_;
  mutable std::optional<AtlasKey> haloKey_;
};

// The pieces of the frame's curved labels, the least recently used beyond
// 4000 dropped. A drawable of the current frame keeps its pieces alive, so a
// piece is freed only once nothing draws it any more.
class GlyphTextCache {
 public:
  static constexpr std::size_t kMaxEntries = 4000;

  GlyphTextCache() : cache_(kMaxEntries) {}

  // The piece of `cluster` of paragraph text in the style `styleKey`.
  std::shared_ptr<const GlyphText> piece(const TextCluster& cluster, const ParagraphText& text,
                                         std::u16string_view styleKey);
  void clear() { cache_.clear(); }
  std::size_t size() const { return cache_.size(); }

 private:
  LruCache<std::u16string, std::shared_ptr<const GlyphText>> cache_;
};

}  // namespace tilevane::labels
