#pragma once
// Float-to-integer conversions of the drawing code. Drawing numbers come from
// style values, elevation pixels and camera state, so any of them can be NaN,
// infinite or far outside the range an index or a byte can hold; a plain cast
// of such a value is undefined behaviour and in practice a wild index. Every
// conversion here first clamps to [lo, hi] and counts NaN as 0 (clamped too).
#include <cmath>
#include <cstdint>

namespace tilevane {

namespace clamped_detail {
// v clamped to [lo, hi] (NaN as 0), then rounded by Round and converted.
template <double (*Round)(double)>
std::int64_t convert(double v, std::int64_t lo, std::int64_t hi) {
  if (std::isnan(v)) v = 0;
  const double l = static_cast<double>(lo), h = static_cast<double>(hi);
  return static_cast<std::int64_t>(Round(v < l ? l : (v > h ? h : v)));
}
inline double roundHalfAway(double v) { return std::round(v); }
inline double floorOf(double v) { return std::floor(v); }
inline double ceilOf(double v) { return std::ceil(v); }
inline double truncOf(double v) { return std::trunc(v); }
}  // namespace clamped_detail

// floor(v) within [lo, hi].
inline std::int64_t clampedFloor(double v, std::int64_t lo, std::int64_t hi) {
  return clamped_detail::convert<clamped_detail::floorOf>(v, lo, hi);
}
// ceil(v) within [lo, hi].
inline std::int64_t clampedCeil(double v, std::int64_t lo, std::int64_t hi) {
  return clamped_detail::convert<clamped_detail::ceilOf>(v, lo, hi);
}
// The nearest integer, halves away from zero, within [lo, hi].
inline std::int64_t clampedRound(double v, std::int64_t lo, std::int64_t hi) {
  return clamped_detail::convert<clamped_detail::roundHalfAway>(v, lo, hi);
}
// The integer part of v within [lo, hi].
inline std::int64_t clampedTrunc(double v, std::int64_t lo, std::int64_t hi) {
  return clamped_detail::convert<clamped_detail::truncOf>(v, lo, hi);
}

// A fraction 0..1 as a byte: the integer part of v × 255 + 0.5, v clamped to
// 0..1 first (NaN is 0).
inline std::uint8_t unitToByte(double v) {
  const double c = std::isnan(v) ? 0.0 : (v < 0 ? 0.0 : (v > 1 ? 1.0 : v));
  return static_cast<std::uint8_t>(c * 255.0 + 0.5);
}

// The same for single-precision pixel work.
inline std::uint8_t unitToByte(float v) {
  // Negated so that NaN fails the test and yields 0.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace tilevane
