#pragma once
// Labels drawn as sprites cut out of the glyph atlas, each glyph rasterised
// once at the exact device size it is drawn at. SDF glyphs of glyph runs go
// in as white coverage masks (a fill cell and, with a halo, a halo cell) and
// are coloured when drawn; the paragraph pieces of curved labels go in as
// they are painted, in their own colours.
//
// Once per frame, just before drawing, prepareAtlasGlyphs finds or makes the
// cells of every drawable, flushes the atlas and gives each drawable its
// sprite batches: one raw atlas draw per page it touches, halos below fills.
// A label whose cells cannot all be had this frame (atlas full of cells used
// this frame, a cell over 1022 pixels, new cells while in the background)
// gets no batches and draws otherwise.
//
//   prepareAtlasGlyphs(atlas, drawables, devicePixelRatio, foreground);
//   for (const SpriteBatch& b : *d.spriteBatches) canvas.drawAtlas(b.image, …);
//
// UI thread only, inside one frame's drawing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QRect>

#include "tilevane/label/drawable_label.h"
#include "tilevane/label/glyph_atlas.h"

namespace tilevane::labels {

// The scale of a label on the device: its text size in device pixels over
// 16, snapped to whole device pixels (text scale 1 draws at the ratio), and
// the size bucket of its cells: one rasterisation per quarter device pixel
// of text size.
struct DeviceScale {
  double scale = 1;
  int sizeBucket = 64;
  friend bool operator==(const DeviceScale&, const DeviceScale&) = default;
};
DeviceScale deviceScaleOf(double textScale, double devicePixelRatio);

// The cell of an SDF glyph of `fontStack` at a size bucket; the fill cell has
// halo width and blur 0.
AtlasKey sdfAtlasKey(const std::string& fontStack, std::uint32_t codePoint, int sizeBucket, int haloWidth,
                     int haloBlur);

// The SDF value (0..1) of a glyph's fill edge, and of a halo's outer edge for
// a halo width in 1/128 of the text size (never below 0).
inline constexpr double kFillCutoff = 0.75;
double haloCutoff(int haloWidth);

// The coverage mask of the SDF bitmap at `source` of a range image, scaled
// by `scale` device pixels per glyph pixel into a cell of `size`: premultiplied
// white whose alpha ramps over 1.68 + 2.38 · blur device pixels across the
// cut-off (the SDF changes by 0.125 per glyph pixel).
QImage sdfCoverage(const QImage& range, const QRect& source, QSize size, double scale, double cutoff,
                   double blur = 0);

// One glyph to draw: the cell's `anchor` (cell pixels) lands on `position`
// (logical pixels) turned by `angle`; `argb` tints a coverage mask and is
// none for a painted piece.
struct GlyphSprite {
  QPointF anchor;
  double angle = 0;
  std::optional<std::uint32_t> argb;
  GlyphAtlasCell cell;
  QPointF position;
};

// One batch when all sprites share a page; otherwise the halos by page, then
// the fills by page, so halos always lie below fills. The batches' images
// are left for the flush.
std::vector<SpriteBatch> haloAndFillBatches(const std::vector<GlyphSprite>& halos,
                                            const std::vector<GlyphSprite>& fills, double devicePixelRatio);

// Sets the sprite batches of every drawable (in drawing order) that can be
// drawn from the atlas and clears them on the others. New cells are made
// only in the `foreground`.
void prepareAtlasGlyphs(GlyphAtlas& atlas, std::span<DrawableSymbol> drawables, double devicePixelRatio,
                        bool foreground);

}  // namespace tilevane::labels
