#pragma once
// Internal: the parts of circle and raster painting that tests check
// against their tables.
#include <optional>
#include <vector>

#include <QPointF>

#include "tilevane/render/canvas/paint.h"
#include "tilevane/style/theme.h"

namespace tilevane {

// A radial gradient of radius R = radius + strokeWidth that fades the last
// blur fraction of R (at least one device pixel) and turns the fill into the
// stroke colour around radius / R.
RadialGradientShader blurredCircle(QPointF center, const Color& fill, const std::optional<Color>& stroke,
                                   double radius, double strokeWidth, double blur, double pixelScale);

// Hue rotation, saturation, contrast and brightness as one matrix; nullopt
// when every property is neutral.
std::optional<ColorMatrix> rasterColorFilter(RasterThemeLayer& layer, const EvalContext& context);

}  // namespace tilevane
