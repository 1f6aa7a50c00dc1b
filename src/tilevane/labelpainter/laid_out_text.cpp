/*
 * Puts one interface over a laid-out text that is either a paragraph or a glyph run: measures,
 * halo test and clusters are forwarded to whichever is set. Paragraphs are painted as filled
 * outlines, glyph runs as distance fields cut by a colour matrix. raster() paints through
 * paintCentred into an image of its own, and TextRasterCache keeps these images under the text's
 * serial and the device scale. Every object, justified variants included, takes a fresh serial
 * when it is constructed.
 */
#include "tilevane/labelpainter/laid_out_text.h"

#include <algorithm>
#include <cmath>

#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/text/glyph_pbf.h"

namespace tilevane::labels {

namespace {

std::uint64_t nextTextSerial() {
  // Relaxed order is enough because the numbers only have to differ; nothing else is published
  // through the counter.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Color colorOfArgb(std::uint32_t argb) {
  // 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128/255, about 0.5. Alpha needs no mask
  // since the unsigned shift leaves just its eight bits.
  return Color{((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
               (argb >> 24) / 255.0};
}

LaidOutText::LaidOutText(std::shared_ptr<const ParagraphText> paragraph, std::u16string styleKey,
                         std::optional<std::vector<Range>> pendingRanges)
    : paragraph_(std::move(paragraph)),
      styleKey_(std::move(styleKey)),
      pendingRanges_(std::move(pendingRanges)),
      serial_(nextTextSerial()) {
  // The size is read through the member because the argument has already been moved from; the
  // paragraph must not be null.
  const QSizeF size = paragraph_->size();
  width_ = size.width();
  height_ = size.height();
}

LaidOutText::LaidOutText(std::shared_ptr<const GlyphRun> run, std::u16string styleKey)
    : run_(std::move(run)), styleKey_(std::move(styleKey)), serial_(nextTextSerial()) {
  width_ = run_->width();
  height_ = run_->height();
}

int LaidOutText::lineCount() const { return run_ ? run_->lineCount() : paragraph_->lineCount(); }

std::u16string_view LaidOutText::justify() const { return run_ ? run_->justify() : paragraph_->justify(); }

bool LaidOutText::hasHalo() const {
  if (run_) return run_->haloWidth() > 0 && run_->haloColor() != 0;
  return !paragraph_->haloOutline().isEmpty() && paragraph_->haloColor() != 0;
}

// Variants are found by comparing pointers, which works as long as the inner text returns the same
// object for the same justification. The object must be owned by a shared_ptr, since it may return
// itself.
std::shared_ptr<const LaidOutText> LaidOutText::justified(std::u16string_view justify) const {
  if (run_) {
    const auto variant = run_->justified(justify);
    if (variant == run_) return shared_from_this();
    for (const auto& known : variants_) {
      if (known->run_ == variant) return known;
    }
    auto made = std::make_shared<const LaidOutText>(variant, styleKey_);
    variants_.push_back(made);
    return made;
  }
  const auto variant = paragraph_->justified(justify);
  if (variant == paragraph_) return shared_from_this();
  for (const auto& known : variants_) {
    if (known->paragraph_ == variant) return known;
  }
  // The variant has its own serial, so its images never mix with this text's in TextRasterCache.
  // It carries no pending ranges.
  auto made = std::make_shared<const LaidOutText>(variant, styleKey_, std::nullopt);
  variants_.push_back(made);
  return made;
}

const std::vector<TextCluster>& LaidOutText::clusters() const {
  return run_ ? run_->clusters() : paragraph_->clusters();
}

void LaidOutText::paintHalo(Canvas& canvas, QPointF offset) const {
  if (!paragraph_ || !hasHalo()) return;
  Paint paint;
  paint.color = colorOfArgb(paragraph_->haloColor());
  // A zero, infinite or NaN sigma leaves the paint's default blur in place.
  if (paragraph_->haloSigma() > 0 && std::isfinite(paragraph_->haloSigma())) paint.blurSigma = paragraph_->haloSigma();
  const bool moved = offset != QPointF();
  if (moved) {
    canvas.save();
    canvas.translate(offset.x(), offset.y());
  }
  canvas.drawPath(paragraph_->haloOutline(), paint);
  if (moved) canvas.restore();
}

void LaidOutText::paintFill(Canvas& canvas, QPointF offset) const {
  if (!paragraph_) return;
  Paint paint;
  paint.color = paragraph_->layout().style().color;
  const bool moved = offset != QPointF();
  if (moved) {
    canvas.save();
    canvas.translate(offset.x(), offset.y());
  }
  canvas.drawPath(paragraph_->layout().outline(), paint);
  if (moved) canvas.restore();
}

void LaidOutText::paintCentred(Canvas& canvas, double deviceScale) const {
  if (paragraph_) {
    // A layout of 100 by 20 starts at (-50, -10), which puts its centre on the origin.
    const QPointF topLeft(-width_ / 2, -height_ / 2);
    paintHalo(canvas, topLeft);
    paintFill(canvas, topLeft);
    return;
  }
  // A glyph run: each glyph's distance field from its range image, cut at
  // the fill's (or the halo's) edge with a ramp of about 1.7 device pixels.
  const ShapedGlyphs& shaped = run_->glyphs();
  const double s = deviceScale * kGlyphToLayout;  // device pixels per glyph pixel
  // Written as a negation so that NaN is turned away along with zero and negative scales.
  if (!(s > 0) || !std::isfinite(s)) return;
  canvas.save();
  canvas.scale(kGlyphToLayout, kGlyphToLayout);
  const double halfW = shaped.width / 2, halfH = shaped.height / 2;
  const auto pass = [&](std::uint32_t argb, double cutOff, double blur) {
    const Paint paint = glyphCoveragePaint(colorOfArgb(argb), cutOff, s, blur);
    // Positions are x, y pairs, so half their count bounds the glyphs; the smaller number keeps
    // both reads in range.
    const std::size_t n = std::min(shaped.glyphs.size(), shaped.positions.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
      const SdfGlyph& glyph = *shaped.glyphs[i];
      if (!glyph.hasBitmap()) continue;
      const QImage& image = run_->rangeImage(i);
      if (image.isNull()) continue;
      const double w = glyph.bitmapWidth(), h = glyph.bitmapHeight();
      // The bitmap carries a border of kBorder pixels around the glyph, so its corner lies that
      // far left of and above the glyph's own.
      const double x = shaped.positions[2 * i] - halfW + glyph.left - glyph_pbf::kBorder;
      const double y = shaped.positions[2 * i + 1] - halfH - 17 - glyph.top - glyph_pbf::kBorder;
      canvas.drawImageRect(image, QRectF(glyph.atlasX, glyph.atlasY, w, h), QRectF(x, y, w, h), paint);
    }
  };
  if (hasHalo()) {
    // A halo width of 16 gives 16 / 128 * 24 = 3 glyph pixels, which lowers the cut-off by 0.375
    // to 0.375. From 32 on it stays at 0.
    const double cutOff = std::max(0.0, 0.75 - run_->haloWidth() / 128.0 * 24 * 0.125);
    pass(run_->haloColor(), cutOff, run_->haloBlur() / 128.0 * 24 * s);
  }
  // The fill goes last because the halo pass also covers the inside of the glyphs.
  pass(run_->textColor(), 0.75, 0);
  canvas.restore();
}

std::shared_ptr<const LaidOutText::Raster> LaidOutText::raster(double deviceScale) const {
  if (!(deviceScale > 0) || !std::isfinite(deviceScale)) return nullptr;
  // Room for the halo's stroke and blur (a glyph run's halo lies within its
  // bitmaps' borders, which may reach past the advances).
  double margin = 2;
  if (paragraph_) {
    // Half the stroke lies outside the outline and the blur is given three sigmas: a stroke of 4
    // with sigma 1 makes the margin 2 + 2 + 3 = 7.
    margin += paragraph_->haloStrokeWidth() / 2 + 3 * paragraph_->haloSigma();
  } else {
    margin += 4 + run_->haloBlur() / 128.0 * 16 * 3;
  }
  // A width of 100 with margin 2 at scale 2 needs 208 pixels.
  const double w = std::ceil((width_ + 2 * margin) * deviceScale);
  const double h = std::ceil((height_ + 2 * margin) * deviceScale);
  if (!(w <= kMaxRasterSide && h <= kMaxRasterSide)) return nullptr;
  auto made = std::make_shared<Raster>();
  made->margin = margin;
  made->deviceScale = deviceScale;
  made->image = QImage(static_cast<int>(std::max(1.0, w)), static_cast<int>(std::max(1.0, h)),
                       QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it has to be cleared before anything is blended
  // onto it.
  clearToTransparent(made->image);
  {
    RasterCanvas canvas(made->image);
    canvas.scale(deviceScale, deviceScale);
    // Comes after the scale, so the shift is in layout pixels; it moves the origin to the layout's
    // centre, where paintCentred expects it.
    canvas.translate(margin + width_ / 2, margin + height_ / 2);
    paintCentred(canvas, deviceScale);
  }
  return made;
}

TextRasterCache::TextRasterCache(std::int64_t maxBytes)
    : cache_(1 << 16, maxBytes, [](const std::shared_ptr<const LaidOutText::Raster>& r) {
        return r ? static_cast<std::int64_t>(r->image.sizeInBytes()) : 0;
      }) {}

// Scales are compared exactly, so 2.0 and 2.01 are separate images. A null result is not stored;
// asking again is cheap because raster() gives up before it allocates.
std::shared_ptr<const LaidOutText::Raster> TextRasterCache::get(const LaidOutText& text, double deviceScale) {
  const Key key{text.serial(), deviceScale};
  if (auto hit = cache_.get(key)) return *hit;
  auto made = text.raster(deviceScale);
  if (made) cache_.put(key, made);
  return made;
}

Paint glyphCoveragePaint(const Color& color, double cutOff, double scale, double blur) {
  // The matrix maps a field value equal to cutOff to half coverage, and 1/k is the width of the
  // ramp. With scale 1 and no blur, k is 8 / 1.68, about 4.76, so the ramp spans 0.21 of the
  // field, or 1.68 pixels.
  const double k = (scale / 0.125) / (1.68 + 2.38 * blur);
  Paint paint;
  paint.filterQuality = FilterQuality::low;
  paint.color = Color{1, 1, 1, std::clamp(color.a, 0.0, 1.0)};
  paint.colorFilter = ColorMatrix{0, 0, 0, 0, 255 * color.r,  //
                                  0, 0, 0, 0, 255 * color.g,  //
                                  0, 0, 0, 0, 255 * color.b,  //
                                  0, 0, 0, k, (0.5 - cutOff * k) * 255};
  return paint;
}

}  // namespace tilevane::labels
