/*
 * Stateless arithmetic for label frames: the results depend on the arguments alone, and odd inputs
 * such as NaN or an empty zoom range have defined answers.
 */
#include "tilevane/labelpainter/label_frame_math.h"

#include <algorithm>
#include <cmath>

namespace tilevane::labels {

double placementZoom(double zoom) { return std::round(zoom * 8) / 8; }

double zoomRangeOpacity(double minzoom, double maxzoom, double zoom) {
  if (maxzoom >= 24) return 1;
  const double w = std::min(maxzoom - minzoom, 0.25);
  // The negated test also catches a NaN width, so that, like an empty or reversed range, it means
  // no fade.
  if (!(w > 0)) return 1;
  const double t = (maxzoom - zoom) / w;
  if (t >= 1) return 1;
  if (std::isnan(t)) return 1;
  // With a range of 10 to 14 at zoom 13.9, t is 0.4, 3.2 eighths round down to 3, and the result
  // is 0.375.
  return std::floor(std::clamp(t, 0.0, 1.0) * 8) / 8;
}

double placedOpacity(double fade, double zoomFade) {
  if (!(zoomFade > 0)) return 0;
  return std::max(std::floor(fade * zoomFade * 8 + 0.5) / 8, 0.125);
}

double fadingOpacity(double fade, double zoomFade) { return std::floor(fade * zoomFade * 8) / 8; }

double snapTextScale(double scale, double devicePixelRatio) {
  if (scale == 1) return 1;
  const double device = 16 * devicePixelRatio;
  // The tiny addend keeps a product just under a whole number from losing a pixel.
  return std::max(std::floor(scale * device + 0.000001), 1.0) / device;
}

double deviceTextScale(double scale, double devicePixelRatio) {
  if (scale == 1) return devicePixelRatio;
  return std::max(std::floor(scale * 16 * devicePixelRatio + 0.000001), 1.0) / 16;
}

int sizeBucket(double deviceScale) { return static_cast<int>(std::round(64 * deviceScale)); }

int compareTotalOrder(double a, double b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  if (a < b) return -1;
  if (a > b) return 1;
  const bool sa = std::signbit(a), sb = std::signbit(b);  // −0 and 0
  return sa == sb ? 0 : (sa ? -1 : 1);
}

}  // namespace tilevane::labels
