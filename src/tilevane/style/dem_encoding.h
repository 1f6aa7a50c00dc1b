#pragma once
// How an elevation source encodes heights in its pixels' channels. Apart
// from the other source types so that drawing code can name it without the
// tile providers.
#include <cstddef>
#include <functional>
#include <string>

namespace tilevane {

// Height of a pixel = R × redFactor + G × greenFactor + B × blueFactor − baseShift.
struct DemEncoding {
  double redFactor = 6553.6;
  double greenFactor = 25.6;
  double blueFactor = 0.1;
  double baseShift = 10000;

  static DemEncoding mapbox() { return {6553.6, 25.6, 0.1, 10000}; }
  static DemEncoding terrarium() { return {256, 1, 1.0 / 256, 32768}; }

  // Plain double comparison: a NaN factor never equals anything.
  friend bool operator==(const DemEncoding&, const DemEncoding&) = default;
  // "DemEncoding(r, g, b, shift)"
  std::string toString() const;
};

}  // namespace tilevane

template <>
struct std::hash<tilevane::DemEncoding> {
  std::size_t operator()(const tilevane::DemEncoding& e) const noexcept;
};
