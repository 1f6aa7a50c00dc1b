/*
 * Picks one polynomial by year and evaluates it on the offset from that branch's own base year.
 * The branches are tested in ascending order and give only their upper limit, so moving one
 * changes which years it covers.
 */
#include "core/astronomy/delta_t.h"

#include "core/astronomy/polynomial.h"

namespace orvanta::astronomy {

namespace {

double parabola(double y) {
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u;
}

}  // namespace

double deltaTSeconds(double y) {
  // Here and in the next branch the variable is in centuries; the later polynomials take plain
  // years.
  if (y < 500) {
    return polynomial(y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
  }
  if (y < 1600) {
    return polynomial((y - 1000) / 100,
                      {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
  }
  if (y < 1700) return polynomial(y - 1600, {120, -0.9808, -0.01532, 1.0 / 7129});
  if (y < 1800) return polynomial(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000});
  if (y < 1860) {
    return polynomial(y - 1800, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
                                 0.000000000875});
  }
  if (y < 1900) return polynomial(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174});
  if (y < 1920) return polynomial(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  if (y < 1941) return polynomial(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
  // The base year lies inside the span, so the offset runs from -9 to just under 11.
  if (y < 1961) return polynomial(y - 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547});
  if (y < 1986) return polynomial(y - 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718});
  if (y < 2005) {
    return polynomial(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  }
  if (y < 2050) return polynomial(y - 2000, {62.92, 0.32217, 0.005589});
  // The linear term fades to zero at 2150, where the plain parabola takes over. At 2050 it gives
  // 149.28 - 56.28 = 93.0 seconds, which meets the value of the branch above.
  if (y < 2150) return parabola(y) - 0.5628 * (2150 - y);
  return parabola(y);
}

}  // namespace orvanta::astronomy
