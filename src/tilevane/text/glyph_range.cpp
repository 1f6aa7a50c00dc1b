/*
 * Packs the glyphs of one 256-code-point range into a single image and indexes them by code point.
 * build drops glyphs outside the range, places those with a bitmap on horizontal shelves from
 * tallest to shortest, then copies their distances into the image. Placement finishes before the
 * image is created, because its height comes from the last shelf. The range keeps the body alive,
 * since the glyphs' bitmaps point into it.
 */
#include "tilevane/text/glyph_range.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tilevane {

// Smallest power of two not below the value, so 300 gives 512; values of 1 or less give 1. The
// bound at 2^30 keeps the doubling from overflowing int.
int GlyphRange::nextPowerOfTwo(double value) {
  int p = 1;
  // Comparisons with NaN are false, so NaN ends at 1.
  while (p < value && p < (1 << 30)) p *= 2;
  return p;
}

std::shared_ptr<const GlyphRange> GlyphRange::build(std::shared_ptr<const Bytes> body, std::vector<SdfGlyph> glyphs,
                                                    std::uint32_t start) {
  std::shared_ptr<GlyphRange> range(new GlyphRange());
  range->body_ = std::move(body);
  range->start_ = start & ~std::uint32_t{0xFF};
  // Unsigned wrap-around puts code points below the start out of range too.
  std::erase_if(glyphs, [&](const SdfGlyph& g) { return g.id - range->start_ >= std::uint32_t{kCodePoints}; });

  // Tallest first; equal heights keep their order so images are reproducible.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i].hasBitmap()) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return glyphs[a].height > glyphs[b].height; });

  if (order.empty()) {
    // Nothing to draw still yields a valid image, one transparent pixel.
    range->image_ = QImage(1, 1, QImage::Format_RGBA8888_Premultiplied);
    range->image_.fill(0);
  } else {
    // Metrics are at most 255 and a range holds at most 256 glyphs, so these
    // sums stay far inside 64 bits.
    std::int64_t area = 0;
    int widest = 0;
    for (std::size_t i : order) {
      const SdfGlyph& g = glyphs[i];
      // The extra 1 each way accounts for the gap between neighbours.
      area += std::int64_t{g.bitmapWidth() + 1} * (g.height + 2 * glyph_pbf::kBorder + 1);
      widest = std::max(widest, g.bitmapWidth());
    }
    // The square root aims at a roughly square image, and including the widest bitmap lets each
    // glyph fit on an empty shelf.
    const int width = std::max({kMinImageWidth, widest,
                                std::min(kMaxImageSide, nextPowerOfTwo(std::sqrt(static_cast<double>(area))))});
    int x = 0, y = 0, shelf = 0;
    std::vector<bool> dropped(glyphs.size(), false);
    for (std::size_t i : order) {
      SdfGlyph& g = glyphs[i];
      // Works on copies so that a glyph that does not fit leaves the shelf as it was, and a
      // shorter one after it may still find room.
      int gx = x, gy = y, gShelf = shelf;
      if (gx > 0 && gx + g.bitmapWidth() > width) {
        gy += gShelf + 1;
        gx = 0;
        gShelf = 0;
      }
      if (gy + g.bitmapHeight() > kMaxImageSide) {
        dropped[i] = true;
        continue;
      }
      g.atlasX = gx;
      g.atlasY = gy;
      x = gx + g.bitmapWidth() + 1;
      y = gy;
      shelf = std::max(gShelf, g.bitmapHeight());
    }
    const int height = y + shelf;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(0);
    for (std::size_t i : order) {
      if (dropped[i]) continue;
      const SdfGlyph& g = glyphs[i];
      const int w = g.bitmapWidth();
      for (int r = 0; r < g.bitmapHeight(); ++r) {
        const std::uint8_t* source = g.bitmap.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        auto* target = reinterpret_cast<std::uint32_t*>(image.scanLine(g.atlasY + r)) + g.atlasX;
        // The multiplication repeats the byte in all four channels: 0x80 becomes 0x80808080.
        // Colour equal to alpha is valid premultiplied data, and the result does not depend on
        // byte order.
        for (int c = 0; c < w; ++c) target[c] = std::uint32_t{source[c]} * 0x01010101u;
      }
    }
    range->image_ = std::move(image);
    std::vector<SdfGlyph> kept;
    kept.reserve(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      // Glyphs without a usable bitmap were not marked as dropped, so they stay for their metrics.
      if (!dropped[i]) kept.push_back(glyphs[i]);
    }
    glyphs = std::move(kept);
  }
  range->glyphs_ = std::move(glyphs);
  for (std::size_t i = 0; i < range->glyphs_.size(); ++i) {
    // Relies on the range filter above, which keeps each offset below 256. Slots hold positions in
    // glyphs_, so they are filled only once that list is final.
    range->slots_[range->glyphs_[i].id - range->start_] = static_cast<std::int16_t>(i);
  }
  return range;
}

}  // namespace tilevane
