/*
 * Turns label text into batches of textured sprites that draw from the pages of a glyph atlas. For
 * each drawable the text scale is snapped to a device scale and size bucket, atlas cells are
 * looked up or reserved for fills and halos, and sprites are placed and grouped by page. Glyph
 * runs draw their cells from signed distance fields and keep them on the run; paragraph pieces
 * paint themselves into theirs. The atlas sees a fixed order: beginFrame, the cells of all
 * drawables, flush, then the page images. A label that misses a cell or a page image ends up
 * without batches.
 */
#include "tilevane/labelpainter/glyph_sprites.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "tilevane/labelpainter/glyph_run.h"
#include "tilevane/labelpainter/glyph_text.h"
#include "tilevane/render/canvas/raster_canvas.h"

namespace tilevane::labels {

namespace {

// SDF glyph bitmaps carry a 3-pixel border around the glyph, and their
// metrics put the baseline 17 pixels below the top of a 24-pixel line.
constexpr int kSdfBorder = 3;
constexpr double kBaselineShift = 17;
// The SDF value changes by this much per glyph pixel.
constexpr double kSdfPerPixel = 0.125;
// Width in device pixels of the alpha ramp across an edge, and how much a
// pixel of blur widens it.
constexpr double kRampWidth = 1.68;
constexpr double kRampPerBlur = 2.38;

// Clamped so that a large value cannot spill into the next field: in 13 bits, 9000 is stored as
// 8191. Values beyond the limit therefore share a key.
std::uint64_t packedField(long long value, int bits, int shift) {
  const long long top = (1ll << bits) - 1;
  return static_cast<std::uint64_t>(std::clamp(value, 0ll, top)) << shift;
}

// Cells beyond this cannot be had anyway (the atlas takes 1022 pixels a side);
// the bound keeps the conversion to int defined.
constexpr double kMaxCellSide = 1 << 20;

// The small subtraction keeps rounding noise from adding a pixel: 20.0000000001 gives 20, while
// 20.1 gives 21.
int ceilPixels(double value) { return static_cast<int>(std::ceil(std::min(value, kMaxCellSide) - 1e-9)); }

// Outside the foreground a cell is taken if it is there, but none is reserved, so the caller must
// cope with an empty answer.
std::optional<GlyphAtlasCell> cellOf(GlyphAtlas& atlas, const AtlasKey& key, bool foreground, int width, int height,
                                     GlyphAtlas::Draw draw) {
  if (auto found = atlas.lookup(key)) return found;
  if (!foreground) return std::nullopt;
  return atlas.reserve(key, width, height, std::move(draw));
}

using RunCells = std::vector<std::optional<GlyphAtlasCell>>;

// Cells of a glyph run at bucket q: fill at 2i, halo at 2i + 1; those kept
// on the run, or none when one cannot be had.
const RunCells* glyphCells(GlyphAtlas& atlas, const GlyphRun& run, const DeviceScale& device, bool foreground) {
  GlyphRun::CellCache& cache = run.cellCache();
  // Cells kept from an earlier call hold for one size bucket and one atlas generation; a change of
  // either sends the run through the atlas again.
  if (cache.cells && cache.sizeBucket == device.sizeBucket && cache.generation == atlas.generation()) {
    int marked = -1;
    for (const auto& cell : *cache.cells) {
      // This path skips the atlas lookup, so the pages are reported as used here. Neighbouring
      // cells on the same page are reported once.
      if (cell && cell->page != marked) atlas.markUsed(marked = cell->page);
    }
    return &*cache.cells;
  }
  const bool halo = run.haloWidth() > 0;
  // Device pixels per glyph pixel: with a device scale of 3, s is 2.
  const double s = device.scale * kGlyphToLayout;
  const double haloCut = haloCutoff(run.haloWidth());
  // From 1/128 of the text size to glyph pixels of a 24-pixel em, then to device pixels: a blur of
  // 16 is 3 glyph pixels, or 2 device pixels at device scale 1.
  const double blur = run.haloBlur() / 128.0 * 24 * s;
  const ShapedGlyphs& shaped = run.glyphs();
  RunCells cells(2 * shaped.glyphs.size());
  for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
    const SdfGlyph& glyph = *shaped.glyphs[i];
    const QRect source(glyph.atlasX, glyph.atlasY, glyph.width + 2 * kSdfBorder, glyph.height + 2 * kSdfBorder);
    const QSize size(ceilPixels(source.width() * s), ceilPixels(source.height() * s));
    const QImage range = run.rangeImage(i);
    // Everything is captured by value, so the callback does not depend on this loop's variables
    // whenever the atlas runs it.
    const auto drawWith = [=](double cutoff, double b) {
      return [=](Canvas& canvas) {
        const QImage mask = sdfCoverage(range, source, size, s, cutoff, b);
        const QRectF whole(0, 0, size.width(), size.height());
        canvas.drawImageRect(mask, whole, whole, Paint{});
      };
    };
    cells[2 * i] = cellOf(atlas, sdfAtlasKey(run.fontStack(), glyph.id, device.sizeBucket, 0, 0), foreground,
                          size.width(), size.height(), drawWith(kFillCutoff, 0));
    // Leaving before the cache is written keeps a partial set of cells off the run.
    if (!cells[2 * i]) return nullptr;
    if (!halo) continue;
    cells[2 * i + 1] =
        cellOf(atlas, sdfAtlasKey(run.fontStack(), glyph.id, device.sizeBucket, run.haloWidth(), run.haloBlur()),
               foreground, size.width(), size.height(), drawWith(haloCut, blur));
    if (!cells[2 * i + 1]) return nullptr;
  }
  cache.sizeBucket = device.sizeBucket;
  cache.generation = atlas.generation();
  cache.cells = std::move(cells);
  // The pointer leads into the run's cache and holds until a later call refills it for another
  // bucket or generation.
  return &*cache.cells;
}

std::vector<SpriteBatch> glyphRunSprites(const DrawableSymbol& drawable, const GlyphRun& run, const RunCells& cells,
                                         const DeviceScale& device, double r) {
  const double s = device.scale * kGlyphToLayout;
  const ShapedGlyphs& shaped = run.glyphs();
  std::vector<GlyphSprite> halos, fills;
  fills.reserve(shaped.glyphs.size());
  if (run.haloWidth() > 0) halos.reserve(shaped.glyphs.size());
  // Halos and fills are collected apart so that the halos can be drawn below all the fills. A run
  // without halo has an empty cell at 2i + 1 and adds a fill alone.
  const auto add = [&](std::size_t i, QPointF anchor, double angle, QPointF position) {
    if (const auto& halo = cells[2 * i + 1]) halos.push_back({anchor, angle, run.haloColor(), *halo, position});
    if (const auto& fill = cells[2 * i]) fills.push_back({anchor, angle, run.textColor(), *fill, position});
  };
  if (drawable.curvedGlyphs) {
    for (const CurvedGlyph& curved : *drawable.curvedGlyphs) {
      // Clusters without a glyph index have no cell in this run.
      if (!curved.glyphIndex || *curved.glyphIndex < 0) continue;
      const auto i = static_cast<std::size_t>(*curved.glyphIndex);
      if (i >= shaped.glyphs.size()) continue;
      const SdfGlyph& glyph = *shaped.glyphs[i];
      // The point of the bitmap on the line's middle at half the advance.
      const QPointF anchor((glyph.advance / 2.0 - glyph.left + kSdfBorder) * s,
                           (glyph.top + kBaselineShift + kSdfBorder) * s);
      add(i, anchor, curved.angle, curved.position);
    }
    return haloAndFillBatches(halos, fills, r);
  }
  const double theta = drawable.angle;
  const QPointF boxCentre = drawable.textBox.center();
  // Turned text rotates about the drawable's position, and the box centre's offset from it turns
  // along. Unturned text needs just the box centre.
  const QPointF centre = theta == 0 ? boxCentre : drawable.position;
  const QPointF shift = theta == 0 ? QPointF() : boxCentre - drawable.position;
  const double c = std::cos(theta), sn = std::sin(theta);
  for (std::size_t i = 0; i < shaped.glyphs.size() && 2 * i + 1 < shaped.positions.size(); ++i) {
    const SdfGlyph& glyph = *shaped.glyphs[i];
    // The bitmap's top-left corner from the block's centre, device pixels.
    const double m = (shaped.positions[2 * i] - shaped.width / 2 + glyph.left - kSdfBorder) * s;
    // The vertical terms are those of the curved anchor with the sign reversed, so straight and
    // curved text sit at the same height about the line's middle.
    const double n = (shaped.positions[2 * i + 1] - shaped.height / 2 - kBaselineShift - glyph.top - kSdfBorder) * s;
    QPointF position;
    if (theta == 0) {
      // Unturned text lands on whole device pixels, so it stays crisp.
      position = QPointF(std::round(m + centre.x() * r) / r, std::round(n + centre.y() * r) / r);
    } else {
      // m and n are device pixels while positions are logical ones, hence the division by r before
      // turning. At a quarter turn the offset (10, 0) becomes (0, 10).
      const double x = m / r + shift.x(), y = n / r + shift.y();
      position = centre + QPointF(x * c - y * sn, x * sn + y * c);
    }
    // The position is already the bitmap's top-left corner, so the anchor is zero.
    add(i, QPointF(), theta, position);
  }
  return haloAndFillBatches(halos, fills, r);
}

// All or nothing: one cell that cannot be had drops the whole label's sprites, while a cluster
// without a piece is passed over. The sprites carry no colour, so their batches get no colour
// list.
std::optional<std::vector<SpriteBatch>> paragraphGlyphSprites(GlyphAtlas& atlas,
                                                              const std::vector<CurvedGlyph>& curvedGlyphs,
                                                              const DeviceScale& device, double r, bool foreground) {
  const double scale = device.scale;
  std::vector<GlyphSprite> halos, fills;
  for (const CurvedGlyph& curved : curvedGlyphs) {
    if (!curved.glyph) continue;
    const GlyphText& piece = *curved.glyph;
    const QSizeF size = piece.size();
    const double pad = piece.pad();
    // The piece's centre within its padded cell. A piece of 20 by 10 with pad 2 at scale 2 has a
    // cell of 48 by 28 and its anchor at (24, 14).
    const QPointF anchor((size.width() / 2 + pad) * scale, (size.height() / 2 + pad) * scale);
    const int width = ceilPixels((size.width() + 2 * pad) * scale);
    const int height = ceilPixels((size.height() + 2 * pad) * scale);
    for (const bool halo : {true, false}) {
      if (halo && !piece.hasHalo()) continue;
      const auto keep = curved.glyph;
      const auto draw = [keep, halo, scale, pad, width, height](Canvas& canvas) {
        // Marks reaching beyond the layout's box must not spill into the
        // neighbouring cells.
        canvas.clipRect(QRectF(0, 0, width, height));
        // Set after the clip, whose rectangle is in device pixels; the piece then paints in its
        // own layout units.
        canvas.scale(scale, scale);
        if (halo) {
          keep->paintHalo(canvas, QPointF(pad, pad));
        } else {
          keep->paintFill(canvas, QPointF(pad, pad));
        }
      };
      const auto cell = cellOf(atlas, piece.atlasKey(halo, device.sizeBucket), foreground, width, height, draw);
      if (!cell) return std::nullopt;
      (halo ? halos : fills).push_back({anchor, curved.angle, std::nullopt, *cell, curved.position});
    }
  }
  return haloAndFillBatches(halos, fills, r);
}

// `expected`: sprites a new batch will likely take (all of them, mostly).
void addByPage(std::vector<SpriteBatch>& batches, std::size_t first, const std::vector<GlyphSprite>& sprites, double r,
               std::size_t expected) {
  // These start values are right for angle 0, so unturned sprites need no sine or cosine.
  double angle = 0, c = 1 / r, d = 0;
  for (const GlyphSprite& sprite : sprites) {
    // The search begins at `first`, which lets a caller keep earlier batches closed to these
    // sprites.
    auto batch = std::find_if(batches.begin() + static_cast<std::ptrdiff_t>(first), batches.end(),
                              [&](const SpriteBatch& b) { return b.page == sprite.cell.page; });
    if (batch == batches.end()) {
      batches.push_back(SpriteBatch{});
      batch = std::prev(batches.end());
      batch->page = sprite.cell.page;
      batch->transforms.reserve(4 * expected);
      batch->rects.reserve(4 * expected);
      // The batch's first sprite decides whether it has colours. From then on one entry is added
      // per sprite, to keep the list in step with the transforms.
      if (sprite.argb) {
        batch->colors.emplace();
        batch->colors->reserve(expected);
      }
    }
    // The sprites of a straight label share one angle.
    if (sprite.angle != angle) {
      angle = sprite.angle;
      c = std::cos(angle) / r;
      d = std::sin(angle) / r;
    }
    const QPointF a = sprite.anchor, p = sprite.position;
    // Scaled cosine, scaled sine and translation, chosen so that the anchor lands on the position.
    // With r = 2, angle 0, anchor (24, 14) and position (100, 50), the translation is (100 - 12,
    // 50 - 7) = (88, 43).
    batch->transforms.insert(batch->transforms.end(),
                             {static_cast<float>(c), static_cast<float>(d), static_cast<float>(p.x() - c * a.x() + d * a.y()),
                              static_cast<float>(p.y() - d * a.x() - c * a.y())});
    const QRect& rect = sprite.cell.rect;
    // The far edges are built from width and height because QRect::right() and bottom() lie one
    // pixel short of them.
    batch->rects.insert(batch->rects.end(),
                        {static_cast<float>(rect.left()), static_cast<float>(rect.top()),
                         static_cast<float>(rect.left() + rect.width()), static_cast<float>(rect.top() + rect.height())});
    if (batch->colors) batch->colors->push_back(sprite.argb.value_or(0));
  }
}

}  // namespace

DeviceScale deviceScaleOf(double textScale, double devicePixelRatio) {
  double scale = devicePixelRatio;
  if (textScale != 1) {
    const double pixels = std::floor(textScale * 16 * devicePixelRatio + 0.000001);
    scale = std::max(pixels, 1.0) / 16;
  }
  const long bucket = std::lround(std::min(64 * scale, kMaxCellSide));
  return {scale, static_cast<int>(bucket)};
}

// The fields fill bits 0 to 62 without overlap. Colour is left out because cells hold coverage and
// the sprite brings the colour, so texts of different colours share cells. Zero halo width and
// blur mark the fill.
AtlasKey sdfAtlasKey(const std::string& fontStack, std::uint32_t codePoint, int sizeBucket, int haloWidth,
                     int haloBlur) {
  const std::uint64_t code = packedField(codePoint, 21, 0) | packedField(sizeBucket, 16, 21) |
                             packedField(haloWidth, 13, 37) | packedField(haloBlur, 13, 50);
  return AtlasKey(QString::fromStdString(fontStack).toStdU16String(), code);
}

// A wider halo lowers the cutoff, so pixels farther outside the glyph count as covered. A width of
// 16 is 3 glyph pixels and lowers it by 0.375; it stops at 0, the lowest value a field can hold.
double haloCutoff(int haloWidth) {
  return std::max(0.0, kFillCutoff - haloWidth / 128.0 * 24 * kSdfPerPixel);
}

QImage sdfCoverage(const QImage& range, const QRect& source, QSize size, double scale, double cutoff, double blur) {
  QImage out(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and both the early return and the loops' breaks leave some
  // unwritten.
  clearToTransparent(out);
  const QRect inside = source.intersected(range.rect());
  if (inside.isEmpty() || !(scale > 0)) return out;
  // Both accepted formats keep alpha in the fourth byte, and premultiplying does not change it, so
  // either can be read directly.
  const QImage sdf = range.format() == QImage::Format_RGBA8888_Premultiplied || range.format() == QImage::Format_RGBA8888
                         ? range
                         : range.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  const auto alphaAt = [&](int x, int y) {
    // Clamping to the source rectangle repeats its edge pixels, so sampling does not pick up a
    // neighbouring glyph of the range image.
    x = std::clamp(x, 0, source.width() - 1) + source.x();
    y = std::clamp(y, 0, source.height() - 1) + source.y();
    if (!inside.contains(x, y)) return 0.0;
    return static_cast<double>(sdf.constScanLine(y)[4 * x + 3]);
  };
  // The field changes by 0.125 / scale per device pixel, so this slope spreads the step from clear
  // to opaque over 1.68 device pixels, or 1.68 + 2.38 * 2 = 6.44 with a blur of 2.
  const double k = (scale / kSdfPerPixel) / (kRampWidth + kRampPerBlur * blur);
  const double right = source.width() * scale, bottom = source.height() * scale;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    const double cy = y + 0.5;
    // The size was rounded up, so the last row's centre may lie past the scaled source: at a
    // height of 7.2, row 7 has its centre at 7.5 and stays clear.
    if (cy > bottom) break;
    // Pixel centres are mapped back to source pixels. At scale 2 row 0 gives -0.25, so y0 is -1
    // and fy 0.75; floor is needed because a plain cast would round towards zero.
    const double sy = cy / scale - 0.5;
    const int y0 = static_cast<int>(std::floor(sy));
    const double fy = sy - y0;
    for (int x = 0; x < out.width(); ++x) {
      const double cx = x + 0.5;
      if (cx > right) break;
      const double sx = cx / scale - 0.5;
      const int x0 = static_cast<int>(std::floor(sx));
      const double fx = sx - x0;
      const double top = alphaAt(x0, y0) * (1 - fx) + alphaAt(x0 + 1, y0) * fx;
      const double low = alphaAt(x0, y0 + 1) * (1 - fx) + alphaAt(x0 + 1, y0 + 1) * fx;
      const double value = (top * (1 - fy) + low * fy) / 255;
      // A value at the cutoff comes out half covered, with the ramp centred on it.
      const double alpha = std::clamp(255 * (0.5 + k * (value - cutoff)), 0.0, 255.0);
      const auto a = static_cast<unsigned>(std::lround(alpha));
      row[x] = qRgba(a, a, a, a);
    }
  }
  return out;
}

std::vector<SpriteBatch> haloAndFillBatches(const std::vector<GlyphSprite>& halos,
                                            const std::vector<GlyphSprite>& fills, double devicePixelRatio) {
  std::vector<SpriteBatch> batches;
  // The front() below needs at least one sprite.
  if (halos.empty() && fills.empty()) return batches;
  batches.reserve(1);
  const int page = (halos.empty() ? fills : halos).front().cell.page;
  const auto onPage = [&](const GlyphSprite& s) { return s.cell.page == page; };
  if (std::all_of(halos.begin(), halos.end(), onPage) && std::all_of(fills.begin(), fills.end(), onPage)) {
    // One batch, halos first.
    const std::size_t all = halos.size() + fills.size();
    addByPage(batches, 0, halos, devicePixelRatio, all);
    addByPage(batches, 0, fills, devicePixelRatio, all);
    return batches;
  }
  addByPage(batches, 0, halos, devicePixelRatio, halos.size());
  // Fills start new batches even on a page the halos use; joining an earlier batch could put a
  // fill below a halo from a later one. Halos and fills spread over the same two pages make four
  // batches.
  addByPage(batches, batches.size(), fills, devicePixelRatio, fills.size());
  return batches;
}

void prepareAtlasGlyphs(GlyphAtlas& atlas, std::span<DrawableSymbol> drawables, double devicePixelRatio,
                        bool foreground) {
  const double r = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
  atlas.beginFrame();
  std::vector<DrawableSymbol*> batched;
  for (DrawableSymbol& drawable : drawables) {
    // Batches from an earlier call are dropped first, so a drawable skipped below does not keep
    // stale cells.
    drawable.spriteBatches.reset();
    const GlyphRun* run = drawable.text ? drawable.text->glyphRun() : nullptr;
    if (!run && !drawable.curvedGlyphs) continue;
    if (!std::isfinite(drawable.textScale) || !(drawable.textScale > 0)) continue;
    const DeviceScale device = deviceScaleOf(drawable.textScale, r);
    if (!run) {
      drawable.spriteBatches = paragraphGlyphSprites(atlas, *drawable.curvedGlyphs, device, r, foreground);
    } else if (const RunCells* cells = glyphCells(atlas, *run, device, foreground)) {
      drawable.spriteBatches = glyphRunSprites(drawable, *run, *cells, device, r);
    }
    if (drawable.spriteBatches) batched.push_back(&drawable);
  }
  // Comes after the last reservation and before any page image is fetched; the batches hold just
  // page numbers until then.
  atlas.flush();
  for (DrawableSymbol* drawable : batched) {
    for (SpriteBatch& batch : *drawable->spriteBatches) {
      batch.image = atlas.pageImage(batch.page);
      if (batch.image.isNull()) {
        drawable->spriteBatches.reset();
        // The loop must end here, since the reset destroys the vector it walks.
        break;
      }
    }
  }
}

}  // namespace tilevane::labels
