#pragma once
// Internal: the evaluated style of a line layer (or one feature), exposed for
// tests.
#include <optional>
#include <vector>

#include "tilevane/render/canvas/paint.h"
#include "tilevane/style/theme.h"

namespace tilevane {

struct LineStyle {
  double width = 0, gapWidth = 0, offset = 0, blur = 0, miterLimit = 2;
  std::optional<std::vector<double>> dasharray;
  Paint paint;
};

// nullopt when the line is invisible (width or opacity not above 0, colour
// alpha 0) or a length is not finite.
std::optional<LineStyle> lineStyle(LineThemeLayer& layer, const EvalContext& context, double pixelScale);

// A normal blur mask sigma for a ramp of h units, none below three quarters
// of an output pixel.
std::optional<double> lineBlurSigma(double h, double pixelScale);

}  // namespace tilevane
