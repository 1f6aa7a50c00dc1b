#pragma once

// Remainders that stay in [0, m): tile columns wrap around the world and
// dash and pattern phases repeat, for negative inputs too.

#include <cmath>
#include <cstdint>

namespace tilevane {

inline double positiveModulo(double v, double m) {
  const double r = std::fmod(v, m);
  return r < 0 ? r + m : r;
}

inline std::int64_t positiveModulo(std::int64_t v, std::int64_t m) {
  const std::int64_t r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace tilevane
