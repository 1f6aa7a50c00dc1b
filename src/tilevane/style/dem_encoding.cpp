/*
 * Gives elevation encodings a readable text form and a hash built from the same four numbers that
 * their equality compares.
 */
#include "tilevane/style/dem_encoding.h"

#include "tilevane/style/number_text.h"

namespace tilevane {

std::string DemEncoding::toString() const {
  return "DemEncoding(" + formatNumberWithFraction(redFactor) + ", " + formatNumberWithFraction(greenFactor) + ", " +
         formatNumberWithFraction(blueFactor) + ", " + formatNumberWithFraction(baseShift) + ")";
}

}  // namespace tilevane

std::size_t std::hash<tilevane::DemEncoding>::operator()(const tilevane::DemEncoding& e) const noexcept {
  std::size_t seed = 0;
  // Each step mixes in the seed so far, so the same factors in another order generally hash
  // differently.
  for (double v : {e.redFactor, e.greenFactor, e.blueFactor, e.baseShift}) {
    seed ^= std::hash<double>()(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
