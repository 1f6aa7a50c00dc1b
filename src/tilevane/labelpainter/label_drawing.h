#pragma once
// Drawing one prepared label on the canvas: its icon (plain sprite, SDF
// sprite tinted through a colour matrix, with an optional halo pass, or a
// stretched mesh as one image rectangle per cell), then its text (glyph
// sprites when it has batches, else the paragraph with its halo, scaled to
// whole device pixels). The painter orders and groups the labels.
#include <functional>
#include <vector>

#include "tilevane/label/drawable_label.h"
#include "tilevane/labelpainter/laid_out_text.h"
#include "tilevane/render/canvas/canvas.h"

namespace tilevane::labels {

// With `rasters`, text is copied from images kept there; without, it is
// drawn from its shapes.
void drawSymbol(Canvas& canvas, const DrawableSymbol& drawable, double devicePixelRatio,
                TextRasterCache* rasters = nullptr);
void drawIcon(Canvas& canvas, const DrawableIcon& icon, double devicePixelRatio);
void drawSpriteBatch(Canvas& canvas, const SpriteBatch& batch);

// Fading labels of one opacity are drawn into layers that are put down at
// that opacity, so that a label's halo does not show through its own fill.
// Where a label's extent is not known exactly, its layer reaches this far
// beyond its bounds.
inline constexpr double kLayerMargin = 24;

// The layers of one opacity: labels whose reaches (`reachOf`) meet share a
// layer over them; the layers' bounds are apart by at least a pixel, so the
// picture is that of one layer over the whole group, without clearing and
// putting down the space between far-apart labels. Members keep the group's
// order.
struct LayerCluster {
  QRectF bounds;
  std::vector<const DrawableSymbol*> members;
};
std::vector<LayerCluster> layerClusters(const std::vector<const DrawableSymbol*>& group,
                                        const std::function<QRectF(const DrawableSymbol&)>& reachOf);

// Where a label's pixels can fall, a pixel around: its icon's copies, its
// sprites' cells or its text image; for text and pieces drawn from their
// outlines, its bounds and the layer margin. Most fading labels reach no
// other and are drawn in one image copy or a layer no larger than they are.
inline constexpr double kReachPixel = 1;
QRectF layerReach(const DrawableSymbol& drawable, double devicePixelRatio, TextRasterCache* rasters);

// The paint that turns an SDF sprite's distance field into `color` with its
// edge where the field equals `edge`, sharper the larger it is drawn.
Paint sdfPaint(const DrawableIcon& icon, const Color& color, double edge, double devicePixelRatio, double blur);

}  // namespace tilevane::labels
