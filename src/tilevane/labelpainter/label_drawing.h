#pragma once
// Drawing one prepared label on the canvas: its icon (plain sprite, SDF
// sprite tinted through a colour matrix, with an optional halo pass, or a
// stretched mesh as one image rectangle per cell), then its text (glyph
// sprites when it has batches, else the paragraph with its halo, scaled to
// whole device pixels). The painter orders and groups the labels.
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

// The paint that turns an SDF sprite's distance field into `color` with its
// edge where the field equals `edge`, sharper the larger it is drawn.
Paint sdfPaint(const DrawableIcon& icon, const Color& color, double edge, double devicePixelRatio, double blur);

}  // namespace tilevane::labels
