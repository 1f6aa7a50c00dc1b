/*
 * Lays one cluster out once, keeps its fill and halo as outlines, and paints them by moving the
 * canvas to an offset. The cache builds a piece on the first request for a key and returns that
 * object while it stays cached. Each piece also holds its own atlas keys, so repeated frames at
 * one size bucket need not rebuild them.
 */
#include "tilevane/labelpainter/glyph_text.h"

#include "tilevane/paragraph/paragraph_layout.h"

namespace tilevane::labels {

namespace {

// Kinds of atlas cells: SDF glyph cells leave the top bit clear.
constexpr std::uint64_t kPieceCell = 1ull << 63;
constexpr std::uint64_t kHaloCell = 1ull << 32;

// The bucket goes through 32 unsigned bits so it cannot spill into the flags above: a halo at
// bucket 64 sets bits 63, 32 and 6.
std::uint64_t pieceCode(bool halo, int sizeBucket) {
  return kPieceCell | (halo ? kHaloCell : 0) | static_cast<std::uint32_t>(sizeBucket);
}

Color colorFromArgb(std::uint32_t argb) {
  return Color{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
               (argb >> 24) / 255.0};
}

void paintOutline(Canvas& canvas, const QPainterPath& outline, QPointF offset, const Color& color, double sigma) {
  Paint paint;
  paint.color = color;
  if (sigma > 0) paint.blurSigma = sigma;
  canvas.save();
  canvas.translate(offset.x(), offset.y());
  canvas.drawPath(outline, paint);
  canvas.restore();
}

}  // namespace

AtlasKey pieceAtlasKey(const std::u16string& key, bool halo, int sizeBucket) {
  return AtlasKey(key, pieceCode(halo, sizeBucket));
}

GlyphText::GlyphText(std::u16string key, std::u16string_view cluster, const ParagraphText& text)
    : key_(std::move(key)),
      fillColor_(text.layout().style().color),
      haloColor_(colorFromArgb(text.haloColor())),
      haloSigma_(text.haloSigma()) {
  const ParagraphLayout layout(std::u16string(cluster), text.layout().style(), TextAlign::left,
                               ParagraphLayout::kUnlimited, 1);
  outline_ = layout.outline();
  size_ = QSizeF(layout.width(), layout.height());
  // Without a stroke the halo outline stays empty, so hasHalo() is false. A stroke of 4 and a
  // sigma of 1 give a pad of 2 + 2 + 3 = 7.
  const double stroke = text.haloStrokeWidth();
  if (stroke > 0) haloOutline_ = strokeOutline(outline_, stroke);
  pad_ = stroke / 2 + 2 + 3 * haloSigma_;
}

void GlyphText::paintFill(Canvas& canvas, QPointF offset) const { paintOutline(canvas, outline_, offset, fillColor_, 0); }

void GlyphText::paintHalo(Canvas& canvas, QPointF offset) const {
  if (hasHalo()) paintOutline(canvas, haloOutline_, offset, haloColor_, haloSigma_);
}

// The returned reference points into the piece: asking for the same kind at another bucket
// overwrites it.
const AtlasKey& GlyphText::atlasKey(bool halo, int sizeBucket) const {
  std::optional<AtlasKey>& cached = halo ? haloKey_ : fillKey_;
  if (!cached || cached->code() != pieceCode(halo, sizeBucket)) {
    cached = pieceAtlasKey(key_, halo, sizeBucket);
  }
  return *cached;
}

std::shared_ptr<const GlyphText> GlyphTextCache::piece(const TextCluster& cluster, const ParagraphText& text,
                                                       std::u16string_view styleKey) {
  std::u16string key;
  key.reserve(styleKey.size() + 1 + cluster.text.size());
  key.append(styleKey).append(u"#").append(cluster.text);
  // A hit ignores `text`, so the style key must differ wherever the style or halo does.
  if (std::optional<std::shared_ptr<const GlyphText>> hit = cache_.get(key)) return *hit;
  auto made = std::make_shared<const GlyphText>(key, cluster.text, text);
  cache_.put(key, made);
  return made;
}

}  // namespace tilevane::labels
